#pragma once

#include <functional>
#include <vector>

#include "camera/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Plays the steps of a cinematic one after the other.
class CinematicManager : public ComponentOf<CinematicManager> {
 public:
  Ref<GameObject> graphic;  // actors, props, bubbles
  std::vector<Ref<Sequence>> sequences;
  std::function<void()> finishEvent;
  int sequenceIndex = 0;

  Sequence* currentSequence() const { return current_.get(); }

  void Activate(std::function<void()> FinishEvent);
  void Deactive();
  void FinishCinematic();

  static void DeclareMethods(MethodTable& m) { m.Add<&CinematicManager::FinishCinematic>("FinishCinematic"); }

 private:
  void StartStep();
  void SequenceFinished();

  Runtime<Ref<Sequence>> current_;
  ListenId stepListen_;
};

}  // namespace clinic
