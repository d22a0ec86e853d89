#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace clinic {

// One point where two colliders touch. The normal points from the other collider towards
// the receiving one (for a body resting on a floor: up); separation is negative while
// they interpenetrate.
struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;
};

// A contact between two colliders, as one side sees it (OnCollisionEnter / Stay / Exit).
// The engine lends it for the duration of the call: copy what must be kept.
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other collider's body; empty when it has none
  Ref<Collider> thisCollider;  // the receiving side's collider
  // The other side's velocity minus this side's, as they met (for a ball landing on a
  // floor, as the ball sees it: up).
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  GameObject* gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
  }
  // The other body's node when it has one, else the other collider's node.
  Transform* transform() const {
    if (Rigidbody* body = rigidbody.get()) return &body->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
  }
};

}  // namespace clinic
