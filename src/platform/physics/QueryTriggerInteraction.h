#pragma once

#include <cstdint>

namespace clinic {

// Whether a physics query (ray, overlap) reports trigger volumes.
enum class QueryTriggerInteraction : uint8_t {
  UseGlobal,  // as Physics::queriesHitTriggers() says (true unless the game changed it)
  Ignore,     // never
  Collide,    // always
};

}  // namespace clinic
