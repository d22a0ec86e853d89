/*
 * Hands the authored box fields, before node scale, over as a ColliderShape.
 */
#include "platform/physics/BoxCollider.h"

namespace clinic {

ColliderShape BoxCollider::Describe() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace clinic
