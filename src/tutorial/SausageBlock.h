/*
 * Declares a step with nothing for the player to do: it only holds a truck locked until its turn
 * in the tutorial. Its guidance answers are therefore neutral, with no marker type, camera focus
 * or panel.
 */
#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Holds the delivery truck away until the step is reached, then lets it come.
class SausageBlock : public ComponentOf<SausageBlock, TutorialStep> {
 public:
  // Authored.
  Ref<HoarderTruckFill> target;

  TutorialType Type() const override { return TutorialType::None; }
  // No place to mark, so the origin stands in; focus() is false, so the step asks for no camera
  // move to it.
  glm::vec3 BasePoint() const override { return glm::vec3(0.0f); }
  std::string EventName() const override { return "SausageBlock"; }
  glm::vec2 PointerAreaSize() const override { return {0.0f, 0.0f}; }
  // Reads as finished from the outset, as there is nothing to count.
  std::pair<int, int> GetProgress() const override { return {1, 1}; }
  std::string Description() const override { return ""; }
  const Sprite* icon() const override { return nullptr; }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 1.0f; }
  float focusZoomAmount() const override { return 1.0f; }
  float focusDuration() const override { return 1.0f; }
  bool hasUI() const override { return false; }

  void Awake() override;

 protected:
  void Prepare() override;
  // Raises start and completion in the same call, so the step never waits for the truck.
  void Targeted() override;
};

}  // namespace clinic
