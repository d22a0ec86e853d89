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
class NavmeshMovement : public ComponentOf<NavmeshMovement>, public ICharacterController {
 public:
  NavmeshMovement() = default;

  // Authored.
  Ref<Transform> Graphic;
  Ref<Animator> Anim;
  ScriptableProperty<float> speed = ScriptableProperty<float>::Constant(2.8f);
  float rotationSpeed = 8.0f;

  glm::quat desiredRot = glm::identity<glm::quat>();
  Runtime<std::function<void()>> ReachCallBack;

  float Speed() const { return speed.Value(); }
  bool movingInPath() const { return movingInPath_; }
  NavMeshAgent* agent() const { return agent_.get(); }
  Event<bool>& onMove() override { return onMove_; }

  // Starts a move; it replaces the previous one, whose callback is never called. A move to
  // within √0.1 of where an idle mover already stands arrives at the next physics step.
  void Move(const glm::vec3& destination, std::function<void()> reachCallBack, bool PathFinding = true,
            const glm::vec3& lookDirection = glm::vec3(0.0f));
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

  Runtime<Ref<NavMeshAgent>> agent_;
  Event<bool> onMove_;
  Runtime<bool> movingInPath_ = false;
  Runtime<bool> arrivalDue_ = false;  // a move to where an idle mover stands: arrives next step
  Runtime<int> walkHash_ = 0;
  Runtime<glm::vec3> lookDirection_{0.0f};
  Runtime<bool> prePathFinding_ = false;
  Runtime<AnimatorController*> baseController_ = nullptr;
};

}  // namespace clinic
