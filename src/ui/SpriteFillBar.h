#pragma once

#include <glm/vec3.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Transform;

// A bar drawn by a picture that fills from its left edge: at fill t the picture's node is
// squeezed to t of its authored width along its own x, its left edge staying where it was
// (the renderer has no fill of its own for pictures, so the width is the fill). Each bar
// fills on its own. Put the picture on a child when the bar itself is placed or moved, as
// the squeeze moves the picture's node.
class SpriteFillBar : public ComponentOf<SpriteFillBar> {
 public:
  // Authored.
  Ref<SpriteRenderer> sprite;  // the one on this object when empty

  void Awake() override;
  virtual void SetFillAmount(float t);
  // The last fill asked for (1 until the first).
  float fillAmount() const { return fill_; }

  // Squeezes `picture`'s node to `t` (clamped to [0, 1]) of `fullScale`'s x, from
  // `fullPosition` (its local place at full width) keeping the left edge.
  static void Squeeze(SpriteRenderer& picture, glm::vec3 fullScale, glm::vec3 fullPosition, float t);

 protected:
  Runtime<Ref<SpriteRenderer>> sprite_;
  Runtime<glm::vec3> fullScale_{1.0f};
  Runtime<glm::vec3> fullPosition_{0.0f};
  Runtime<float> fill_ = 1.0f;
};

}  // namespace clinic
