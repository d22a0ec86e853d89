#pragma once

#include <string>

#include "platform/animation/Animation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Shows, hides and pulses a notice through its clips: the player's default clip opens it,
// Prefix + "_Close" closes it and Prefix + "_Notif" pulses it. The close clip ends with an
// event calling "Deactive", which hides the object unless it was asked to show again
// meanwhile.
class AnimationPlayer : public ComponentOf<AnimationPlayer> {
 public:
  // Authored.
  std::string Prefix;
  Ref<Animation> Anim;

  bool IsActive() const;
  // Whether the notice was last asked to show.
  bool ActivationTarget() const { return activationTarget_; }

  void Activate(bool active);
  void Notif();
  // The end of the close clip: hides the notice unless it should show.
  void Deactive();
  void ForceDeactive();

  void OnEnable() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&AnimationPlayer::Deactive>("Deactive");
    m.Add<&AnimationPlayer::ForceDeactive>("ForceDeactive");
  }

 private:
  void PlayOpen();
  bool activationTarget_ = false;
};

}  // namespace clinic
