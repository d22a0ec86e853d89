#pragma once

#include <string>

#include "economy/CashStack.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Pick up the cash of a stack. When targeted the stack cannot be collected until at least
// targetCashAmount lies on it (at once when it holds that much already); then the step
// starts and the stack can be emptied, which completes it.
class CashPickTutorial : public ComponentOf<CashPickTutorial, TutorialStep> {
 public:
  // Authored.
  Ref<CashStack> targetStack;
  Ref<const Sprite> TutIcon;
  int targetCashAmount = 1;

  Runtime<glm::vec3> stackPos{0.0f};
  Runtime<bool> picked = false;

  TutorialType Type() const override { return TutorialType::LineArrow; }
  glm::vec3 BasePoint() const override { return stackPos; }
  std::string EventName() const override { return "PickCash"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {picked ? targetCashAmount : 0, targetCashAmount}; }
  std::string Description() const override { return "Pickup the cash"; }
  const Sprite* icon() const override { return TutIcon.get(); }
  bool focus() const override { return true; }
  float startFocusDelay() const override { return 0.5f; }
  float focusZoomAmount() const override { return 0.75f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return true; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  void CheckCash();
  void OnDeplete();

  Runtime<ListenId> addListen_;
  Runtime<ListenId> depleteListen_;
};

}  // namespace clinic
