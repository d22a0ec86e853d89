/*
 * Takes the fill sprite's scale and position once, in Awake, and hands those to each later
 * squeeze, so a new value starts from the full bar and not from the last one shown.
 */
#include "ui/HPBar.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/SpriteFillBar.h"

namespace clinic {

void HPBar::Awake() {
  anim_ = Ref<Animation>(GetComponent<Animation>());
  if (SpriteRenderer* s = FillBar.get()) {
    fullScale_ = s->transform().localScale();
    fullPosition_ = s->transform().localPosition();
  }
}

void HPBar::Activate(bool active) { gameObject().SetActive(active); }

void HPBar::SetValue(float amount) {
  // Kept as given, without clamping, even when there is no sprite to fill.
  value_ = amount;
  if (SpriteRenderer* s = FillBar.get()) SpriteFillBar::Squeeze(*s, fullScale_, fullPosition_, amount);
}

void HPBar::Flash() {
  if (Animation* a = anim_.get()) a->Play();
}

}  // namespace clinic
