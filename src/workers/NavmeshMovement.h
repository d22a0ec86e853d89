#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/ScriptableProperty.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "core/ICharacterController.h"

namespace clinic {

// How every computer-driven character walks: to a point along the nav-mesh, with a
// callback on arrival and an optional direction to face there. Only the visual child
// turns; the root is moved by the navigation agent.
//
// Where a move ends:
// - A destination on the mesh and reachable: there (within the agent's stopping distance).
// - A destination off the mesh, within `destinationSearch` of it: the nearest mesh point.
// - A destination on (or snapped to) a part of the mesh that the character cannot reach
//   from where it stands: the closest point it can reach.
//   In both of these cases the character walks as close as it can and its callback runs
//   there; `moveShortened()` tells the caller, and `agent()->destination()` is the end.
// - No mesh point within `destinationSearch` of the destination, or the character not on
//   the mesh (standing more than 2 units off it), or no agent: the move fails. Move
//   returns false and `moveFailed()` is true; the character stops where it is, its
//   callback is dropped and never runs, and the previous move's callback never runs
//   either. `onMove` (false) is raised when it was walking; nothing is raised otherwise.
// - Before any mesh exists (the scene is still being built) the move waits until the mesh
//   comes and is planned then (see NavMeshAgent); it counts as started.
class NavmeshMovement : public ComponentOf<NavmeshMovement>, public ICharacterController {
 public:
  NavmeshMovement() = default;

  // Authored.
  Ref<Transform> Graphic;
  Ref<Animator> Anim;
  ScriptableProperty<float> speed = ScriptableProperty<float>::Constant(2.8f);
  float rotationSpeed = 8.0f;
  // How far from a destination off the mesh the mover looks for the nearest mesh point.
  float destinationSearch = 5.0f;

  glm::quat desiredRot = glm::identity<glm::quat>();
  Runtime<std::function<void()>> ReachCallBack;

  float Speed() const { return speed.Value(); }
  bool movingInPath() const { return movingInPath_; }
  // The latest move found no way (see above); cleared by the next move.
  bool moveFailed() const { return moveFailed_; }
  // The latest move ends short of the point it was given (see above): at the nearest
  // reachable point. Known once its path is planned; cleared by the next move.
  bool moveShortened() const { return moveShortened_; }
  NavMeshAgent* agent() const { return agent_.get(); }
  Event<bool>& onMove() override { return onMove_; }

  // Starts a move; it replaces the previous one, whose callback is never called. A move to
  // within √0.1 of where an idle mover already stands arrives at the next physics step.
  // Returns false when the move failed (see above); true when the character walks, waits
  // for the mesh or arrives at the next step.
  bool Move(const glm::vec3& destination, std::function<void()> reachCallBack, bool PathFinding = true,
            const glm::vec3& lookDirection = glm::vec3(0.0f));
  // How far, in degrees, the figure still has to turn to face the way it is meant to (its
  // walking direction, or the look direction of the move it arrived from); 0 without a
  // figure.
  float FacingError() const;
  // Places the character at `pos` at once.
  void ResetState(const glm::vec3& pos);
  // Restores the animation set the character had at creation, keeping "Mirrored", and
  // shows the last frame of the eating pose.
  void ResetController();
  void SetAgentSpeed(float value);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&NavmeshMovement::SetAgentSpeed>("SetAgentSpeed"); }

 private:
  void OnSpeedChanged(float value) { SetAgentSpeed(value); }
  void Arrive();
  void Fail();
  // Plans the agent's way toward `destination` (or the nearest mesh point); false: none.
  bool Plan(NavMeshAgent& a, const glm::vec3& destination);
  void CheckShortened(const NavMeshAgent& a);

  Runtime<Ref<NavMeshAgent>> agent_;
  Event<bool> onMove_;
  Runtime<bool> movingInPath_ = false;
  Runtime<bool> arrivalDue_ = false;  // a move to where an idle mover stands: arrives next step
  Runtime<bool> moveFailed_ = false;
  Runtime<bool> moveShortened_ = false;
  Runtime<bool> shortenedDue_ = false;  // the path was pending: compare its end once planned
  Runtime<glm::vec3> target_{0.0f};     // the point the latest move was given
  Runtime<int> walkHash_ = 0;
  Runtime<glm::vec3> lookDirection_{0.0f};
  Runtime<bool> prePathFinding_ = false;
  Runtime<AnimatorController*> baseController_ = nullptr;
};

}  // namespace clinic
