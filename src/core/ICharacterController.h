#pragma once

#include "platform/base/Event.h"

namespace clinic {

// A character that starts and stops moving: true when it starts, false when it stops.
class ICharacterController {
 public:
  virtual ~ICharacterController() = default;
  virtual Event<bool>& onMove() = 0;
};

}  // namespace clinic
