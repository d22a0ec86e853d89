#pragma once

#include <functional>
#include <vector>

#include "camera/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Plays the steps of a cinematic one after the other. Once its first line has been shown
// the cinematic may be cut short (Skip): every step stops and the finish runs at once, as
// when the last step ends by itself.
class CinematicManager : public ComponentOf<CinematicManager> {
 public:
  Ref<GameObject> graphic;  // actors, props, bubbles
  std::vector<Ref<Sequence>> sequences;
  std::function<void()> finishEvent;
  int sequenceIndex = 0;

  Sequence* currentSequence() const { return current_.get(); }
  // Between Activate and the finish (by itself or skipped).
  bool playing() const { return playing_; }
  // A step showing a line of the dialog has started since Activate.
  bool lineShown() const { return lineShown_; }
  bool CanSkip() const { return playing_ && lineShown_; }

  void Activate(std::function<void()> FinishEvent);
  void Deactive();
  void FinishCinematic();
  // Ends the cinematic now when CanSkip(); otherwise nothing.
  void Skip();

  static void DeclareMethods(MethodTable& m) { m.Add<&CinematicManager::FinishCinematic>("FinishCinematic"); }

 private:
  void StartStep();
  void SequenceFinished();

  void Finish();

  Runtime<Ref<Sequence>> current_;
  Runtime<bool> playing_ = false;
  Runtime<bool> lineShown_ = false;
  ListenId stepListen_;
};

}  // namespace clinic
