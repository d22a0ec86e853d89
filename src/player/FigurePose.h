#pragma once

#include <glm/vec3.hpp>

#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace clinic {

// Poses a figure made of primitives from its animation parameters: arms swing and the body
// bobs while walking ("Speed", or the "Walk" flag), both arms reach forward while holding
// ("Hold"), a figure in bed lies on its back ("Eat"), and an idle figure breathes. A
// hunched figure (the zombie) leans forward with its arms out.
class FigurePose : public ComponentOf<FigurePose> {
 public:
  Ref<Animator> anim;
  Ref<Transform> body;
  Ref<Transform> leftArm;
  Ref<Transform> rightArm;
  float swingDegrees = 35.0f;
  float stepsPerSecond = 2.2f;  // at full walking speed
  float hunchDegrees = 0.0f;    // forward lean of the body
  // Lying: where the body's feet go, in the figure's space, and how far it tilts back.
  glm::vec3 lyingOffset{0.0f, 0.9f, 0.8f};

  void Awake() override;
  void LateUpdate() override;

 private:
  Runtime<float> phase_ = 0.0f;
  Runtime<float> bodyHeight_ = 0.0f;
  Runtime<int> speedHash_ = 0;
  Runtime<int> walkHash_ = 0;
  Runtime<int> holdHash_ = 0;
  Runtime<int> eatHash_ = 0;
};

}  // namespace clinic
