/*
 * Gathers what the game asks of a body in pending fields, while reads come from the PhysicsWorld
 * it belongs to. OnEnable joins the world and OnDisable or the destructor leaves it. Without a
 * world, positions are read from and written to the node, and velocities read as zero unless one
 * is pending.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace clinic {

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (world_) return;
  // With no engine the body joins no world, and the fallbacks for a null world_ apply.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (pendingVelocity_) return *pendingVelocity_;
  return world_ ? world_->StateOf(*this).velocity : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) { pendingVelocity_ = v; }

glm::vec3 Rigidbody::angularVelocity() const {
  if (pendingAngularVelocity_) return *pendingAngularVelocity_;
  return world_ ? world_->StateOf(*this).angularVelocity : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) { pendingAngularVelocity_ = radiansPerSecond; }

glm::vec3 Rigidbody::position() const { return world_ ? world_->StateOf(*this).position : transform().position(); }

glm::quat Rigidbody::rotation() const { return world_ ? world_->StateOf(*this).rotation : transform().rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (world_) {
    // position() does not show this target; it keeps giving the world's state.
    pendingPosition_ = p;
  } else {
    transform().SetPosition(p);
  }
}

void Rigidbody::MoveRotation(const glm::quat& r) {
  if (world_) {
    pendingRotation_ = r;
  } else {
    transform().SetRotation(r);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Uses the mass at the time of the call: 3 m/s² on a mass of 2 adds 6 N.
      pendingForce_ += force * mass;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse_ += force * mass;
      break;
  }
}

// WakeUp and Sleep clear each other's request, so the later call wins.
void Rigidbody::WakeUp() {
  pendingWake_ = true;
  pendingSleep_ = false;
}

void Rigidbody::Sleep() {
  pendingSleep_ = true;
  pendingWake_ = false;
}

bool Rigidbody::IsSleeping() const {
  // A pending velocity counts as awake, even when Sleep was called after it.
  if (pendingWake_ || pendingVelocity_) return false;
  if (pendingSleep_) return true;
  return world_ ? world_->StateOf(*this).sleeping : false;
}

}  // namespace clinic
