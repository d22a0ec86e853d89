#pragma once

#include <string>

#include "economy/UnlockableArea.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Pay for an area. Until the step is reached the area is held closed; when it is targeted
// the area opens and the camera shows it 2 s later, and the step starts (guidance, panel)
// once the player can pay everything. Buying the area records the area's place in the
// player's progression ("progression", over all worlds) and completes the step. An area
// bought already when the step is reached completes it at once and is not counted again.
class UnlockAreaTutorial : public ComponentOf<UnlockAreaTutorial, TutorialStep> {
 public:
  static constexpr const char* progressionKey = "progression";
  static constexpr float kFocusDelay = 2.0f;
  static constexpr float kCheckDelay = 0.15f;

  // Authored.
  Ref<UnlockableArea> targetArea;
  TutorialType type = TutorialType::LineArrow;
  bool tutorialUI = true;
  Ref<const Sprite> tutIcon;
  std::string description;
  std::string eventName;

  Runtime<bool> bought = false;

  TutorialType Type() const override { return type; }
  glm::vec3 BasePoint() const override;
  std::string EventName() const override { return eventName; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {bought ? 1 : 0, 1}; }
  std::string Description() const override { return description; }
  const Sprite* icon() const override { return tutIcon.get(); }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 1.0f; }
  float focusZoomAmount() const override { return 0.6f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return tutorialUI; }

  void SetFocus();
  void Check() { CheckInventory(nullptr, 0); }

  void Awake() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&UnlockAreaTutorial::SetFocus>("SetFocus");
    m.Add<&UnlockAreaTutorial::Check>("Check");
  }

 protected:
  void Prepare() override;
  void Targeted() override;

 private:
  void CheckInventory(ItemType*, int);
  void OnFinish();

  Runtime<ListenId> finishListen_;
  Runtime<ListenId> inventoryListen_;
};

}  // namespace clinic
