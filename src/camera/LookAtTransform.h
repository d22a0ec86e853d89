#pragma once

#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"

namespace clinic {

// Turns its node each frame to look at a shared node's position (with `offset`), keeping
// the world's up as up. Nothing while no node is published, or when the node stands on
// the same spot.
class LookAtTransform : public ComponentOf<LookAtTransform> {
 public:
  // Authored.
  ScriptableTransform* target = nullptr;

  void Update() override;
};

}  // namespace clinic
