#pragma once

#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class PhysicsWorld;

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePositionZ = 4,
  FreezeRotationX = 8,
  FreezeRotationY = 16,
  FreezeRotationZ = 32,
  FreezePosition = 7,
  FreezeRotation = 56,
  FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}

// How AddForce applies its vector.
enum class ForceMode : uint8_t {
  Force,           // newtons, over one physics step
  Acceleration,    // m/s², over one physics step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// A simulated body: the colliders on its object and its children (those without a nearer
// body of their own) move with it as one. After each physics step the node is put where
// the body is; a node moved by the game is a teleport (the velocity is kept).
//
// A kinematic body is not moved by forces or contacts: it follows its node (or
// MovePosition) and pushes the dynamic bodies in its way.
//
// The body's centre of mass is its node's origin. The player's body freezes every
// rotation (constraints = FreezeRotation), so it never tips over and its node's rotation
// stays the game's to set.
class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;          // linear damping, 0..1 per second
  float angularDrag = 0.05f;  // angular damping, 0..1 per second
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  bool freezeRotation() const { return constraints == (constraints | RigidbodyConstraints::FreezeRotation); }

  // The velocity; a new one takes effect at the next physics step (and reads back at once).
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);

  // Where the body is, as of the last physics step (or the node, while it is not enabled).
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Moves the body to `position` at the next physics step: a kinematic body sweeps there,
  // pushing what is in its way; a dynamic one is put there, keeping its velocity.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // A body at rest falls asleep: it stops costing anything until something touches it,
  // its velocity is set or it is woken up.
  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  Runtime<PhysicsWorld*> world_ = nullptr;
  Runtime<int32_t> slot_ = -1;
  // What the game asked since the last physics step.
  Runtime<std::optional<glm::vec3>> pendingVelocity_;
  Runtime<std::optional<glm::vec3>> pendingAngularVelocity_;
  Runtime<std::optional<glm::vec3>> pendingPosition_;
  Runtime<std::optional<glm::quat>> pendingRotation_;
  Runtime<glm::vec3> pendingForce_{0.0f};    // newtons
  Runtime<glm::vec3> pendingImpulse_{0.0f};  // newton-seconds
  Runtime<bool> pendingWake_ = false;
  Runtime<bool> pendingSleep_ = false;
};

}  // namespace clinic
