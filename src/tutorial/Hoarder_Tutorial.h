#pragma once

#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "production/ItemHoarder.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Take items from a pile (pick), or drop items onto it. The pile cannot be used until the
// step begins (its collision volume is off); with waitForFill the step begins once
// requiredCount items lie on the pile. Every item taken (or accepted) counts, whoever
// moves it, until requiredCount.
class Hoarder_Tutorial : public ComponentOf<Hoarder_Tutorial, TutorialStep> {
 public:
  // Authored.
  Ref<ItemHoarder> target;
  bool pick = true;
  bool waitForFill = false;
  bool camFocus = false;
  Ref<const Sprite> Icon;
  std::string description;
  int requiredCount = 1;

  Runtime<int> pickedCount = 0;

  TutorialType Type() const override { return TutorialType::LineArrow; }
  glm::vec3 BasePoint() const override;
  // "Pick_" or "Drop_" and the asset name of the pile's item kind.
  std::string EventName() const override;
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {pickedCount, requiredCount}; }
  std::string Description() const override { return description; }
  const Sprite* icon() const override { return Icon.get(); }
  bool focus() const override { return camFocus; }
  float startFocusDelay() const override { return 0.3f; }
  float focusZoomAmount() const override { return 0.85f; }
  float focusDuration() const override { return 2.3f; }
  bool hasUI() const override { return true; }

  void Awake() override;

 protected:
  void Prepare() override;
  void Targeted() override;

 private:
  void SetVolume(bool on);
  void CheckForStart();
  void Begin();
  void OnPick();

  Runtime<ListenId> fillListen_;
  Runtime<ListenId> pickListen_;
};

}  // namespace clinic
