/*
 * Declares a step that counts a trash can's dispense events and answers the tutorial's questions
 * about marker, panel and camera. Most answers are constants; the marked point comes from the can
 * and the progress from the running count.
 */
#pragma once

#include <string>

#include "activities/TrashCan.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Bring trash to the trash can: counts the can's dispense events until Count.
class DispenceTrash_Tutorial : public ComponentOf<DispenceTrash_Tutorial, TutorialStep> {
 public:
  // Authored.
  Ref<TrashCan> target;
  Ref<const Sprite> tutorialIcon;
  // Must be at least 1, which Awake checks; the drop that brings the count up to it completes the
  // step.
  int Count = 1;

  // Raised only by OnTrashDrop; GetProgress shows it against Count.
  Runtime<int> currentDropCount = 0;

  TutorialType Type() const override { return TutorialType::LineArrow; }
  glm::vec3 BasePoint() const override;
  std::string EventName() const override { return "DispenceTrash"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {currentDropCount, Count}; }
  std::string Description() const override { return "Drop trash in trashcan"; }
  const Sprite* icon() const override { return tutorialIcon.get(); }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 0.4f; }
  float focusZoomAmount() const override { return 0.85f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return true; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  void OnTrashDrop();

  // The subscription to the can's dispense event, taken in Targeted and dropped at the last
  // counted drop.
  Runtime<ListenId> dropListen_;
};

}  // namespace clinic
