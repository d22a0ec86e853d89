#pragma once

#include <string>

#include "customers/Reception.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Check customers in at a desk: the step starts once a customer holds a number at the desk
// (at once when one does already) and counts every number the desk calls until
// customerCount.
class ReceptionTutorial : public ComponentOf<ReceptionTutorial, TutorialStep> {
 public:
  // Authored.
  Ref<Reception> targetRecepetion;
  Ref<const Sprite> TutIcon;
  int customerCount = 1;

  Runtime<int> customerCheckedInCount = 0;

  TutorialType Type() const override { return TutorialType::LineArrow; }
  glm::vec3 BasePoint() const override;
  std::string EventName() const override { return "checkInCustomers"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {customerCheckedInCount, customerCount}; }
  std::string Description() const override { return "Check in customers"; }
  const Sprite* icon() const override { return TutIcon.get(); }
  bool focus() const override { return true; }
  float startFocusDelay() const override { return 0.0f; }
  float focusZoomAmount() const override { return 1.0f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return true; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  void OnCusomerEnter();
  void Begin();
  void OnCheckIn(int number);

  Runtime<ListenId> enterListen_;
  Runtime<ListenId> checkInListen_;
};

}  // namespace clinic
