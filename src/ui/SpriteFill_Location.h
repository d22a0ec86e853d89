#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/SpriteFillBar.h"

namespace clinic {

// A fill bar that also carries a marker along it: `target` stands at range.x along the
// node's up axis at fill 0 and at range.y at fill 1, a tenth of a unit toward the world's
// forward so it draws over the bar.
class SpriteFill_Location : public ComponentOf<SpriteFill_Location, SpriteFillBar> {
 public:
  // Authored.
  glm::vec2 range{0.0f, 1.0f};
  Ref<Transform> target;

  void SetFillAmount(float t) override;
};

}  // namespace clinic
