#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Event.h"
#include "tutorial/TutorialType.h"

namespace clinic {

class Sprite;
class Transform;

// One step of a world's tutorial, as the tutorial manager runs it.
//
// The manager targets the step (OnTutorialTargeted); the step raises TutorialStartEvent
// when its player-facing part begins, TutorialProgressEvent when its count changes and
// TutorialCompleteEvent once when it is done, always in that order (start first). The
// point, progress and panel members answer at any time from the start to the completion.
class ITutorialTarget {
 public:
  virtual ~ITutorialTarget() = default;

  virtual TutorialType Type() const = 0;
  // The world point the guidance marks.
  virtual glm::vec3 BasePoint() const = 0;
  // The node the camera follows when the step is focused; none: BasePoint is shown.
  virtual Transform* FocusTarget() const { return nullptr; }
  // The step's name in analytics.
  virtual std::string EventName() const = 0;
  // Size of the area marker, world units.
  virtual glm::vec2 PointerAreaSize() const = 0;

  virtual Event<>& TutorialStartEvent() = 0;
  virtual Event<>& TutorialCompleteEvent() = 0;
  // The step's point moved.
  virtual Event<>& UpdatePosition() = 0;

  // Puts the world in its state before this step (an area held closed, a spawner held).
  virtual void TutorialPrepare() = 0;
  // The step is current: it releases what it held and watches the game.
  virtual void OnTutorialTargeted() = 0;

  virtual Event<>& TutorialProgressEvent() = 0;
  // (current, required), for the tutorial panel.
  virtual std::pair<int, int> GetProgress() const = 0;
  virtual std::string Description() const = 0;
  virtual const Sprite* icon() const = 0;

  // Camera focus at the start: whether, after how long (seconds), how far zoomed and for
  // how long (seconds).
  virtual bool focus() const = 0;
  virtual float startFocusDelay() const = 0;
  virtual float focusZoomAmount() const = 0;
  virtual float focusDuration() const = 0;
  // The tutorial panel shows this step.
  virtual bool hasUI() const = 0;
};

}  // namespace clinic
