#pragma once

#include <string>

#include "customers/BehaviourManager.h"
#include "customers/CustomerSpawner.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// The first customers arrive: customerCount ordinary customers are sent in 0.4 s apart,
// each paying 1.7 times the usual bill; the camera follows the first. The step completes
// 0.4 s after the last one was sent.
class CustomerTutorial : public ComponentOf<CustomerTutorial, TutorialStep> {
 public:
  static constexpr float kSpawnInterval = 0.4f;
  static constexpr float kCashMultiplier = 1.7f;

  // Authored.
  Ref<CustomerSpawner> targetSpawner;
  Ref<const Sprite> TutIcon;
  int customerCount = 3;  // at least 1: the point and the focus follow the first

  Runtime<Ref<BehaviourManager>> firstCustomer;

  TutorialType Type() const override { return TutorialType::None; }
  glm::vec3 BasePoint() const override;
  Transform* FocusTarget() const override;
  std::string EventName() const override { return "CheckinCustomer"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {1, 1}; }
  std::string Description() const override { return "Check in the customers"; }
  const Sprite* icon() const override { return TutIcon.get(); }
  bool focus() const override { return true; }
  float startFocusDelay() const override { return 0.5f; }
  float focusZoomAmount() const override { return 0.7f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return false; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  Routine SpawnCustomers();
  bool LineHasRoom() const;
};

}  // namespace clinic
