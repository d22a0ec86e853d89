#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class ScriptableBool;
class ScriptableEvent;

// Asks for trash now and then: raises `requestEvent` every `interval` seconds of play while
// `allowed` holds (always without one). Time while it is not allowed does not count.
class TrashRequestTicker : public ComponentOf<TrashRequestTicker> {
 public:
  // Authored.
  ScriptableEvent* requestEvent = nullptr;
  ScriptableBool* allowed = nullptr;
  float interval = 10.0f;  // seconds

  float elapsed() const { return elapsed_; }

  // No event to raise, or an interval that is not positive, is a content error.
  void Awake() override;
  void Update() override;

 private:
  Runtime<float> elapsed_ = 0.0f;
};

}  // namespace clinic
