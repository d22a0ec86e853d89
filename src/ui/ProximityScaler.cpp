/*
 * Eases a node's scale between two sizes, chosen afresh each frame by a box test on the player's
 * position. Start must run first, as it records the size that both targets build on.
 */
#include "ui/ProximityScaler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/time/Time.h"

namespace clinic {

void ProximityScaler::Start() {
  startSize_ = transform().localScale().x;
  targetSize_ = glm::vec3(startSize_);
}

void ProximityScaler::ResetSize() {
  targetSize_ = glm::vec3(startSize_);
  transform().SetLocalScale(targetSize_);
}

void ProximityScaler::Update() {
  const Transform& centre = CenterPoint ? *CenterPoint.get() : transform();
  const glm::vec3 box = centre.position() + glm::vec3(Offset.x, 0.0f, Offset.y);
  const glm::vec3 player = playerRef ? playerRef->position() : glm::vec3(0.0f);
  // Undoing the centre's rotation lets the box turn with it, while Offset stays on world axes.
  const glm::vec3 q = glm::inverse(centre.rotation()) * (player - box);
  inside_ = BoxSize.x > std::abs(2.0f * q.x) && std::abs(2.0f * q.z) < BoxSize.y;
  targetSize_ = glm::vec3(startSize_ + (inside_ ? SizeIncreaseAmount : 0.0f));

  glm::vec3 scale = transform().localScale();
  const glm::vec3 target = targetSize_;
  if (scale.x == target.x) return;
  // The clamp stops a long frame overshooting: at power 10, 0.1 s or more lands on the target.
  scale += (target - scale) * std::clamp(LerpPower * Time::deltaTime(), 0.0f, 1.0f);
  if (std::abs(scale.x - target.x) < std::abs(SizeIncreaseAmount) * 0.05f) scale = target;
  transform().SetLocalScale(scale);
}

}  // namespace clinic
