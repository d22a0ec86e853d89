#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "tutorial/ITutorialTarget.h"

namespace clinic {

class TutorialManager;

// What every tutorial step shares: the four events of a step, and their order kept for it.
// A step raises its events through RaiseStart, RaiseProgress and RaiseComplete: the start is raised
// once per targeting, always before the step's progress and completion (a step that
// completes without having started starts first), and the completion once per targeting.
//
// A step implements Prepare and Targeted; the manager calls them through TutorialPrepare and
// OnTutorialTargeted.
class TutorialStep : public ComponentOf<TutorialStep>, public ITutorialTarget {
 public:
  Event<>& TutorialStartEvent() final { return tutorialStartEvent_; }
  Event<>& TutorialCompleteEvent() final { return tutorialCompleteEvent_; }
  Event<>& UpdatePosition() final { return updatePosition_; }
  Event<>& TutorialProgressEvent() final { return tutorialProgressEvent_; }

  void TutorialPrepare() final;
  void OnTutorialTargeted() final;

  // The manager prepared this step in this scene (it was not done at an earlier launch).
  bool prepared() const { return prepared_; }
  // Targeted and not yet completed.
  bool current() const { return targeted_ && !completed_; }
  bool started() const { return started_; }
  bool completed() const { return completed_; }

 protected:
  virtual void Prepare() {}
  virtual void Targeted() = 0;

  // Raise the step's events in the order the manager relies on.
  void RaiseStart();
  void RaiseProgress();
  void RaiseComplete();

  // The scene's tutorial manager, or nullptr.
  static TutorialManager* Manager();
  // Shows (true) or hides the running step's guidance, when a manager runs it.
  static void PointerActivation(bool activate);

 private:
  Event<> tutorialStartEvent_;
  Event<> tutorialCompleteEvent_;
  Event<> updatePosition_;
  Event<> tutorialProgressEvent_;
  Runtime<bool> prepared_ = false;
  Runtime<bool> targeted_ = false;
  Runtime<bool> started_ = false;
  Runtime<bool> completed_ = false;
};

}  // namespace clinic
