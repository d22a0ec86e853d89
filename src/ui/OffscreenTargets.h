#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Transform.h"

namespace clinic {

// The screen-edge arrows' targets, for code that has a node at hand:
//
//   OffscreenTargets::Add(&pack.transform(), IconSprite("Waste"));  // an arrow while it is off screen
//   OffscreenTargets::Remove(&pack.transform());                    // no arrow any more
//
// Add gives the node an enabled OffscreenTarget (made when missing) on the shared list
// "OffscreenTargets" with that icon (none for a bare arrow); adding again only changes the
// icon. Remove disables it. A node destroyed meanwhile drops its arrow by itself, and an
// inactive node takes its arrow back when it is active again. Nodes can equally carry an
// authored OffscreenTarget.
class OffscreenTargets {
 public:
  static constexpr const char* kListName = "OffscreenTargets";

  static void Add(Transform* node, const Sprite* icon = nullptr);
  static void Remove(Transform* node);
};

}  // namespace clinic
