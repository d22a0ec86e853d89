#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/ScriptableFloat.h"
#include "core/ScriptableProperty.h"
#include "core/ScriptableTransform.h"
#include "core/Scriptable_FootingState.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "player/FootStateData.h"
#include "core/ICharacterController.h"

namespace clinic {

// Moves the player's character: joystick input becomes the velocity of its physics body;
// it keeps off ledges, turns the figure toward the walking direction, drives the walk
// animation's speed and tracks what it stands on (ground, water, nothing) with a ray down
// each physics step.
class CharacterMotor : public ComponentOf<CharacterMotor>, public ICharacterController {
 public:
  CharacterMotor() = default;

  // Authored.
  Ref<Transform> graphics;
  ScriptableProperty<float> _moveSpeed = ScriptableProperty<float>::Constant(5.5f);
  ScriptableFloat* Speedmultiplier = nullptr;  // required
  float rotationSpeed = 10.0f;
  std::vector<FootStateData> footdatas;        // one per state, Air included; tried in this order
  int groundMask = -1;
  Scriptable_FootingState* stateSwapEvent = nullptr;
  float radius = 0.45f;
  static constexpr float kDefaultLedgeStep = 15.0f;
  static constexpr float kDefaultLedgeMaxAngle = 90.0f;
  float stayOnGroundStep = kDefaultLedgeStep;          // degrees, above zero
  float stayOnGroundMaxAngle = kDefaultLedgeMaxAngle;  // degrees
  ScriptableTransform* camera_transform = nullptr;  // required

  bool canMove = false;
  bool canGetInput = true;

  float MaxSpeed() const;
  Transform* Graphic() const { return graphics.get(); }
  const glm::vec3& RawMovementDir() const { return rawMovementDir_; }
  FootingState CurrentState() const { return currentState_; }
  Animator* anim() const { return anim_.get(); }
  Rigidbody* rb() const { return rb_.get(); }
  float heighOffset() const { return heighOffset_; }
  const glm::vec3& moveDirection() const { return moveDirection_; }
  float speed() const { return speed_; }
  float currentAnimSpeed() const { return currentAnimSpeed_; }
  float targetAnimSpeed() const { return targetAnimSpeed_; }
  // The velocity the latest physics step gave the body.
  const glm::vec3& lastVelocity() const { return lastVelocity_; }
  Event<bool>& onMove() override { return onMove_; }

  // The joystick: a touch starts (true) or ends (false); either stops the walk.
  void OnTouch(bool Move);
  // A drag: a screen-relative direction, turned by the camera, and a strength in [0, 1].
  void Move(glm::vec3 MoveDirection, float SpeedMultiplier);
  // Walks in a world direction without the input gate.
  void ForceMove(glm::vec3 MoveDirection, float Multiplier);
  void SetCanMove(bool CanMove, bool CanGetInput);
  void SetFaceDirection(glm::vec3 Direction);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void DeclareMethods(MethodTable& m);

 protected:
  Runtime<glm::vec3> moveDirection_{0.0f};
  Runtime<float> speed_ = 0.0f;

 private:
  const FootStateData* Record(FootingState state) const;
  FootingState GroundCheck() const;
  void FootingCheck();
  glm::vec3 GroundVelocity() const;
  // A ledge search that could never end is a content error; the defaults take its place.
  void RefuseEndlessLedgeSearch();
  void OnSpeedMultiplier(float value) { speedMult_ = value; }

  Runtime<Ref<Animator>> anim_;
  Runtime<Ref<Rigidbody>> rb_;
  Event<bool> onMove_;
  Runtime<glm::vec3> rawMovementDir_{0.0f};
  Runtime<float> speedMult_ = 1.0f;
  Runtime<FootingState> currentState_ = FootingState::Air;
  Runtime<float> targetAnimSpeed_ = 0.0f;
  Runtime<float> currentAnimSpeed_ = 0.0f;
  Runtime<int> speedHash_ = 0;
  Runtime<int> footingHash_ = 0;
  Runtime<float> heighOffset_ = 0.0f;
  Runtime<glm::vec3> lastVelocity_{0.0f};
};

}  // namespace clinic
