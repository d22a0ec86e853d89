#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/ColliderField.h"
#include "platform/scene/Component.h"
#include "platform/scene/CreationOrder.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

// The shape a collider asks the physics world for, in its node's space before the node's
// scale: what BoxCollider, SphereCollider, CapsuleCollider and MeshCollider describe.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  int axis = 1;             // capsule: 0 x, 1 y, 2 z
  glm::vec3 center{0.0f};   // box, sphere, capsule
  glm::vec3 size{0.0f};     // box: full size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
  uint32_t meshRevision = 0;  // mesh: changes whenever the triangles change
  bool operator==(const ColliderShape&) const = default;

  // The size in world units under a node scale: box: full size; sphere: (radius, 0, 0);
  // capsule: (radius, whole height, 0), the height at least two radii; mesh: the scale.
  glm::vec3 ScaledSize(const glm::vec3& scale) const;
  glm::vec3 ScaledCenter(const glm::vec3& scale) const { return kind == Kind::Mesh ? glm::vec3(0.0f) : center * scale; }
};

// The base of the physics shapes on a node. A collider follows its node's world placement
// and scale. It belongs to the nearest enabled Rigidbody on its own object or a parent
// (found when the collider or the body is enabled; after re-parenting a collider under or
// away from a body, disable and enable it); without one it is moved by its node alone
// (customers and workers walk by navigation, not by physics) and the world follows it at
// every physics step and before every query.
//
// A trigger (`isTrigger`) does not push anything; it reports overlaps through
// OnTriggerEnter / Stay / Exit. Solid colliders touching a body report contacts through
// OnCollisionEnter / Stay / Exit. Both sides are told, see PhysicsWorld.h for the rules.
//
// Authored fields may change at run time: the world reads them again at the next physics
// step, or at once on Refresh. (Queries between steps see moved nodes at once.) They are
// ColliderFields: the world looks at them only in steps after one was assigned.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  ColliderField<bool> isTrigger = false;
  // Surface response between solid colliders, combined by multiplying (friction) and by
  // taking the larger (bounciness). A body uses the smallest friction and the largest
  // bounciness of its colliders.
  ColliderField<float> friction = 0.5f;
  ColliderField<float> bounciness = 0.0f;

  // The nearest enabled body on this object or a parent, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape at its node's current placement.
  Bounds bounds() const;
  // The point of the shape nearest to `point` (the point itself when inside). For a mesh,
  // the nearest point on its triangles.
  glm::vec3 ClosestPoint(const glm::vec3& point) const;

  // Makes the world read the authored fields now instead of at the next physics step.
  void Refresh();

  // The order colliders were made in; physics notifications are sorted by it.
  uint64_t sequence() const { return sequence_; }
  // Whether the physics world holds this collider (enabled on an active object).
  bool registered() const { return world_ != nullptr; }
  // The world-space centre of the shape at its node's current placement.
  glm::vec3 worldCenter() const;

  virtual ColliderShape Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Physics;

  Runtime<PhysicsWorld*> world_ = nullptr;
  Runtime<int32_t> slot_ = -1;
  CreationOrder<Collider> sequence_;
  // Set once the node moved this collider after its first physics step; two colliders
  // without bodies report overlaps only once one of them has moved (see PhysicsWorld.h).
  Runtime<bool> hasMoved_ = false;
};

}  // namespace clinic
