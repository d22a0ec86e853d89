#pragma once

#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "player/ItemTransfer.h"
#include "production/Factory.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Feed a factory and let it produce: the line leads to the material pile until
// requiredCount materials lie there (counting what lay there already when the step began),
// and the step completes at the requiredCount-th product.
class CookTutorial : public ComponentOf<CookTutorial, TutorialStep> {
 public:
  // Authored.
  Ref<Factory> targetFactory;
  int requiredCount = 1;
  std::string description;
  Ref<const Sprite> tutIcon;

  Runtime<int> produceCount = 0;
  Runtime<int> dropedCount = 0;

  TutorialType Type() const override { return TutorialType::Line; }
  glm::vec3 BasePoint() const override;
  // "Cook" and the asset name of the product pile's item kind.
  std::string EventName() const override;
  glm::vec2 PointerAreaSize() const override { return {0.0f, 0.0f}; }
  std::pair<int, int> GetProgress() const override { return {produceCount, requiredCount}; }
  std::string Description() const override { return description; }
  const Sprite* icon() const override { return tutIcon.get(); }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 0.0f; }
  float focusZoomAmount() const override { return 1.0f; }
  float focusDuration() const override { return 1.0f; }
  bool hasUI() const override { return true; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  void onProduce();
  void onDropMaterial();
  void MaterialsIn();

  Runtime<ListenId> produceListen_;
  Runtime<ListenId> dropListen_;
};

}  // namespace clinic
