#pragma once

#include "platform/animation/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A health or progress bar over a thing: shown or hidden, filled from its left edge as its
// picture's width (as SpriteFillBar), and flashed by its animation's default clip.
class HPBar : public ComponentOf<HPBar> {
 public:
  // Authored.
  Ref<SpriteRenderer> FillBar;

  void Awake() override;
  void Activate(bool active);
  void SetValue(float amount);
  void Flash();
  float value() const { return value_; }

 private:
  Runtime<Ref<Animation>> anim_;
  Runtime<glm::vec3> fullScale_{1.0f};
  Runtime<glm::vec3> fullPosition_{0.0f};
  Runtime<float> value_ = 1.0f;
};

}  // namespace clinic
