#include "ui/AnimationPlayer.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void AnimationPlayer::PlayOpen() {
  if (Animation* anim = Anim.get()) {
    anim->Rewind();
    anim->Play();
  }
}

void AnimationPlayer::OnEnable() { PlayOpen(); }

bool AnimationPlayer::IsActive() const { return gameObject().activeSelf(); }

void AnimationPlayer::Activate(bool active) {
  activationTarget_ = active;
  Animation* anim = Anim.get();
  if (active) {
    if (!gameObject().activeSelf()) {
      gameObject().SetActive(true);  // OnEnable plays the opening
      return;
    }
    if (anim) anim->Play();  // the close clip, if it ran, gives way to the opening
    return;
  }
  if (!gameObject().activeSelf()) return;  // already hidden: nothing to close
  if (anim) {
    anim->Rewind();
    if (!anim->Play(Prefix + "_Close")) Deactive();
  } else {
    Deactive();
  }
}

void AnimationPlayer::Notif() {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (Animation* anim = Anim.get()) anim->Play(Prefix + "_Notif");
}

void AnimationPlayer::Deactive() {
  if (!activationTarget_) gameObject().SetActive(false);
}

void AnimationPlayer::ForceDeactive() { gameObject().SetActive(false); }

}  // namespace clinic
