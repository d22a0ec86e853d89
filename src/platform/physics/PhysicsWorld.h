#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/physics/RaycastHit.h"

namespace clinic {

class Collider;
class Rigidbody;

// The engine's physics: every enabled collider and body of the running game, simulated
// once each physics step (Time::fixedDeltaTime), after FixedUpdate. Colliders and bodies
// join it when enabled and leave it when disabled; the game talks to it through the
// components and the Physics queries.
//
// One physics step:
//  1. Nodes moved by the game since the last step move their colliders, and changed
//     authored fields (sizes, isTrigger, body settings) are read; a body whose node was
//     moved is teleported there; a kinematic body heads for its node. Velocities, forces
//     and moves the game asked for are applied.
//  2. The simulation advances one step; each dynamic body's node is put where its body is.
//  3. Trigger overlaps and contacts are brought up to date and reported.
//
// Notifications go to the enabled components of the collider's object, then of its
// body's object when that is another one; both colliders of a pair are told, the
// earlier-made one first. The order within a step is fixed: trigger exits, trigger enters,
// trigger stays, then contact exits, contact enters, contact stays; within each, pairs in
// the order their colliders were made (by the earlier-made collider of each pair, then by
// the other). Exits come first so that walking from one zone into the next leaves the
// first before entering the second. Layers the collision matrix keeps apart neither touch
// nor report.
//
// Triggers: a pair overlaps when the shapes really intersect (not just their boxes). A
// trigger reports bodies, colliders without bodies and other triggers. Two colliders
// without bodies report each other only once either of them has moved by its node after
// its first physics step: scenery placed where it stands (floors, walls, zones) does not
// report to itself. Colliders of one body, or of one object, never report each other.
// Stay is sent every physics step while the pair overlaps (not on the step it entered).
//
// Contacts: a solid collider of a dynamic body touching (within 2 cm) any other solid
// collider; kinematic bodies and scenery do not touch each other. Sleeping bodies keep
// their contacts. A collider without a body moved by its node pushes bodies like a
// kinematic body and wakes a sleeping one it runs into.
//
// Cost: colliders standing still cost nothing while none of their nodes moves and no
// collider field is assigned (see ColliderField); after such a move every collider's node
// gets a look, after such an assignment every collider's fields. Triggers live apart from
// the simulation and cost nothing more until something moves near them.
//
// Disabling or destroying a collider ends its overlaps and contacts silently on both
// sides: neither it nor the other side gets an exit. Enabled again over an overlap, it
// gets an enter at the next step. A collider disabled during the reports of a step gets
// none of the step's remaining reports, nor does the other side of its pairs.
class PhysicsWorld : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Physics;
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void OnPhysicsStep() override;

  // Components join and leave the world (from their OnEnable / OnDisable).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // Brings the world in line with nodes moved since the last step.
  void SyncTransforms();
  // Reads a collider's authored fields again now.
  void Refresh(Collider& collider);

  // The queries behind Physics (which picks the world of the running engine).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
               int layerMask, bool hitTriggers);
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  std::vector<RaycastHit>& hits, int layerMask, bool hitTriggers);
  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int layerMask,
                     bool hitTriggers);

  // A body's simulated state, read by Rigidbody.
  struct BodyState {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool sleeping = false;
  };
  BodyState StateOf(const Rigidbody& body) const;
  // The body a collider of this world moves with, or nullptr.
  Rigidbody* BodyOf(const Collider& collider) const;

  // What the world holds, for tests and tools.
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t triggerOverlapCount() const;
  size_t contactCount() const;
  uint64_t stepCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace clinic
