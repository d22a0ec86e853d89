#pragma once

#include "core/ScriptableEvent.h"
#include "platform/scene/Component.h"
#include "player/InputProvider.h"

namespace clinic {

// The drag prompt: the player's first touch raises the game-start event.
class DragTutorial : public ComponentOf<DragTutorial> {
 public:
  InputProvider* input = nullptr;
  ScriptableEvent* gameStart = nullptr;

  void StartTutorial();
  void Touch(bool touching);

 private:
  ListenId listening_;
};

}  // namespace clinic
