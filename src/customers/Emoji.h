#pragma once

#include <functional>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animation;
class Animator;
class Transform;

// An emoji bubble over a customer's head: the arrival emoji at check-in (looping: it stays
// until the customer reaches its first shelf and stops it) and the healing emoji at
// check-out (it closes by itself). It opens with its clip player's default clip; a
// non-looping one closes openDuration seconds after it was made, playing "Emoji_Close"
// and its face's "Emote", and ends when the close clip has played: its callback runs and
// it goes back to its pool. The clips may also call Close, Animate and Deactive by name.
class Emoji : public ComponentOf<Emoji, PooledMonobehaviour> {
 public:
  static constexpr float kEmoteSpeed = 0.7f;

  // Authored.
  float openDuration = 1.5f;  // seconds a non-looping emoji shows before it closes

  Runtime<Ref<Animator>> emojiAnim;  // the face, found under the emoji's node
  Runtime<Ref<Animation>> anim;      // open and close clips, on the emoji's node
  Runtime<std::function<void()>> callBack;  // runs when the emoji ends by itself
  Runtime<bool> isLoop = false;

  // Called on a template: an emoji under `point` at its origin, opening; a looping one
  // stays until Stop. `callBack` (may be empty) runs when it ends.
  Emoji* Create(Transform* point, bool loop, std::function<void()> callBack);
  // Starts closing a non-looping emoji; a looping one ignores it.
  void Close();
  // Ends the loop and closes.
  void Stop();
  // Ends the emoji: its callback runs, then it goes back to its pool.
  void Deactive();
  // Plays the opening clip again.
  void Animate();
  bool closing() const { return closing_; }

  void ObjectInitiated() override;
  // Taken away with its holder: nothing pending, the callback dropped, back to the pool.
  void OnDisable() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&Emoji::Close>("Close");
    m.Add<&Emoji::Deactive>("Deactive");
    m.Add<&Emoji::Animate>("Animate");
  }

 private:
  Runtime<bool> closing_ = false;
};

}  // namespace clinic
