#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {
class MaterialTiling;
}

namespace clinic::content {

// Shows a conveyor belt running: the ribs on its node slide along the node's x with the
// belt's scrolling offset, `ribsPerTile` ribs `spacing` apart to one tile of the offset, and
// jump back one rib as they pass the next one's place (which looks the same). A locked belt
// does not scroll, so its ribs stand still.
class BeltRibs : public ComponentOf<BeltRibs> {
 public:
  Ref<MaterialTiling> belt;
  float spacing = 0.5f;
  int ribsPerTile = 1;

  void Update() override;
};

}  // namespace clinic::content
