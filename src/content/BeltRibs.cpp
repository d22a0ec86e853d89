#include "content/BeltRibs.h"

#include <glm/vec3.hpp>

#include "platform/base/Maths.h"
#include "platform/scene/Transform.h"
#include "production/MaterialTiling.h"

namespace clinic::content {

void BeltRibs::Update() {
  const MaterialTiling* tiling = belt.get();
  if (!tiling) return;
  // A whole number of ribs to a tile: the slide wraps with the offset without a jump.
  const float share = Maths::Repeat(tiling->Current().y * static_cast<float>(ribsPerTile), 1.0f);
  transform().SetLocalPosition({share * spacing, 0.0f, 0.0f});
}

}  // namespace clinic::content
