#pragma once

#include "core/SimpleGameEvent.h"

namespace clinic {

// Raised when the start screen is tapped; it fires once per life of its manager.
class GameStartEvent : public AssetOf<GameStartEvent, SimpleGameEvent<GameStartEvent>> {
 public:
  bool runOnce() const override { return true; }
};

}  // namespace clinic
