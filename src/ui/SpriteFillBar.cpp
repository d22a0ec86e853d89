/*
 * Shows a fraction by narrowing a sprite's node. Awake records the full scale and position, and
 * each fill is worked out from those rather than from the current state, so repeated calls do not
 * add up.
 */
#include "ui/SpriteFillBar.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void SpriteFillBar::Awake() {
  SpriteRenderer* s = sprite ? sprite.get() : GetComponent<SpriteRenderer>();
  sprite_ = Ref<SpriteRenderer>(s);
  if (!s) return;
  fullScale_ = s->transform().localScale();
  fullPosition_ = s->transform().localPosition();
}

void SpriteFillBar::SetFillAmount(float t) {
  fill_ = t;
  if (SpriteRenderer* s = sprite_.get()) Squeeze(*s, fullScale_, fullPosition_, t);
}

void SpriteFillBar::Squeeze(SpriteRenderer& picture, glm::vec3 fullScale, glm::vec3 fullPosition, float t) {
  const float c = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);  // a NaN would blank the node for good
  Transform& node = picture.transform();
  const glm::vec3 right = node.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float fullWidth = picture.size.x * fullScale.x;
  node.SetLocalScale({fullScale.x * c, fullScale.y, fullScale.z});
  // Scaling about the middle pulls in both edges, so the node moves left by half the lost width:
  // width 4 at 0.25 loses 3 and moves 1.5.
  node.SetLocalPosition(fullPosition - right * (fullWidth * (1.0f - c) * 0.5f));
}

}  // namespace clinic
