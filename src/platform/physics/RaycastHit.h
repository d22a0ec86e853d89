#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace clinic {

// What a ray hit: the collider, where, the surface normal there and how far along the ray.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  int triangleIndex = -1;  // the triangle of a mesh collider; -1 for other shapes
  Ref<Collider> collider;

  // The body the hit collider belongs to, if any.
  Rigidbody* rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
  }
  // The body's node when the collider has a body, else the collider's own node.
  Transform* transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
  }
};

}  // namespace clinic
