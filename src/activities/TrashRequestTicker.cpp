/*
 * Adds up frame time and raises the event at most once a frame, while a missing event or bad
 * interval, reported in Awake, leaves Update idle.
 */
#include "activities/TrashRequestTicker.h"

#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace clinic {

void TrashRequestTicker::Awake() {
  if (!requestEvent) ContentError::Report(gameObject().name(), "has no event to raise (requestEvent)");
  // Negated so that NaN is refused too.
  if (!(interval > 0.0f)) ContentError::Report(gameObject().name(), "ticks at no positive interval (interval)");
}

void TrashRequestTicker::Update() {
  if (!requestEvent || !(interval > 0.0f)) return;
  if (allowed && !allowed->Value()) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ < interval) return;
  // Keeps the overshoot, so that late frames don't add up to drift: at interval 10, 10.25 leaves
  // 0.25.
  elapsed_ -= interval;
  requestEvent->Invoke();
}

}  // namespace clinic
