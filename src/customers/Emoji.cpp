/*
 * Leads a pooled emoji through its life by delayed calls: Create, Close after the open time, then
 * Deactive once the close clip has run. A looping emoji gets no timed Close and waits for Stop. As
 * the object is reused, Create and OnDisable both clear pending calls and the closing flag.
 */
#include "customers/Emoji.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void Emoji::ObjectInitiated() {
  emojiAnim = Ref<Animator>(GetComponentInChildren<Animator>(true));
  anim = Ref<Animation>(GetComponent<Animation>());
  if (Animator* face = emojiAnim.get()) face->speed = kEmoteSpeed;
}

Emoji* Emoji::Create(Transform* point, bool loop, std::function<void()> onEnd) {
  Emoji* e = Get<Emoji>(point, true);
  if (!e) return nullptr;
  e->CancelInvoke();
  e->closing_ = false;
  e->isLoop = loop;
  e->callBack = std::move(onEnd);
  e->Animate();
  if (!loop) e->Invoke("Close", e->openDuration);
  return e;
}

void Emoji::Animate() {
  if (Animation* a = anim.get()) a->Play();
}

void Emoji::Close() {
  if (isLoop || closing_ || !gameObject().activeSelf()) return;
  closing_ = true;
  CancelInvoke("Close");
  if (Animator* face = emojiAnim.get()) face->Play("Emote", -1, 0.0f);
  // Stays 0 when there is no close clip to play, so the emoji then ends without a wait.
  float closeLength = 0.0f;
  if (Animation* a = anim.get()) {
    if (a->Play("Emoji_Close")) closeLength = a->current()->length;
  }
  Invoke("Deactive", closeLength);
}

void Emoji::Stop() {
  // Must come first, because Close ignores a looping emoji.
  isLoop = false;
  Close();
}

void Emoji::Deactive() {
  if (!gameObject().activeSelf()) return;  // already home
  CancelInvoke();
  std::function<void()> onEnd = callBack;
  // Cleared before the call, so the callback runs once even if it leads back here.
  callBack = {};
  if (onEnd) onEnd();
  gameObject().SetActive(false);
}

void Emoji::OnDisable() {
  CancelInvoke();
  callBack = {};
  closing_ = false;
  PooledMonobehaviour::OnDisable();
}

}  // namespace clinic
