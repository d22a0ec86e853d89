/*
 * Launches pooled icons and steps them along their curve until they deliver their amount. Both
 * Create overloads end in Launch, which takes an instance, overwrites its flight state and hands
 * it to Begin; Begin either starts the flight or leaves that to a delayed EnableIcon. While move_
 * is set, Update feeds the frame time to Step, which places the icon and, at the end, calls back
 * and deactivates the object.
 */
#include "ui/Collectible.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "core/VectorMath.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace clinic {

namespace {

// The icons' bends come from a stream of their own: the game's generator is seeded for
// gameplay, and whether anyone watches the screen must not change what happens in play.
Random::State iconStream{};
bool iconStreamSeeded = false;

// Dropping the flag is enough, as the next IconRange then seeds the stream afresh.
void ResetIconStream() { iconStreamSeeded = false; }
const bool iconStreamRegistered = Statics::Register(&ResetIconStream);

// Swaps the icon stream into the shared generator for one draw and puts the game's state back
// afterwards. That state is saved first because the seeding overwrites it too.
float IconRange(float min, float max) {
  const Random::State game = Random::GetState();
  if (!iconStreamSeeded) {
    Random::InitState(0x1C0Eu);
    iconStream = Random::GetState();
    iconStreamSeeded = true;
  }
  Random::SetState(iconStream);
  const float r = Random::Range(min, max);
  iconStream = Random::GetState();
  Random::SetState(game);
  return r;
}

}  // namespace

Collectible* Collectible::Create(Transform* parent, const glm::vec3& startPos, const glm::vec3& endPos, int amount,
                                 Callback callBack, float startDelay, float delay) {
  (void)iconStreamRegistered;
  const glm::vec3 along = endPos - startPos;
  const float length = glm::length(along);
  // Two equal end points have no direction: d and side stay zero, and the control point falls on
  // the same spot.
  const glm::vec3 d = length > 0.00001f ? along / length : glm::vec3(0.0f);
  // A quarter turn of the direction in the screen plane: from (0, 0) to (100, 0) side is (0, 1),
  // and r = 50 puts the control point at (50, 50).
  const glm::vec3 side{-d.y, d.x, 0.0f};
  const float r = IconRange(CurveRange.x, CurveRange.y);
  const glm::vec3 midPos = (startPos + endPos) * 0.5f + side * r;
  return Launch(parent, startPos, midPos, endPos, amount, std::move(callBack), startDelay, delay);
}

Collectible* Collectible::Create(Transform* parent, const glm::vec3& startPos, const glm::vec3& midPos,
                                 const glm::vec3& endPos, int amount, Callback callBack, float startDelay, float delay) {
  return Launch(parent, startPos, midPos, endPos, amount, std::move(callBack), startDelay, delay);
}

Collectible* Collectible::Launch(Transform* parent, const glm::vec3& startPos, const glm::vec3& midPos,
                                 const glm::vec3& endPos, int amount, Callback callBack, float startDelay,
                                 float delay) {
  Collectible* c = Get<Collectible>(parent);
  if (!c) return nullptr;
  c->startPos_ = startPos;
  c->midPos_ = midPos;
  c->endPos_ = endPos;
  c->amount_ = amount;
  c->callBack_ = std::move(callBack);
  c->time_ = 0.0f;
  c->moveTime_ = MoveTime + delay;
  c->Place(startPos, c->SizeDelta.x);
  c->Begin(startDelay);
  c->Created.Invoke();
  return c;
}

void Collectible::Begin(float startDelay) {
  // A reused instance may still have a delayed start pending from its previous launch, which would
  // begin this flight too early.
  CancelInvoke("EnableIcon");
  move_ = startDelay <= 0.0f;
  if (!move_) {
    if (Image* icon = Icon.get()) icon->SetEnabled(false);
    Invoke("EnableIcon", startDelay);
    return;
  }
  if (Image* icon = Icon.get()) icon->SetEnabled(true);
  if (moveTime_ <= 0.0f) Step(0.0f);  // no flight at all: it is there already
}

void Collectible::EnableIcon() {
  move_ = true;
  if (Image* icon = Icon.get()) icon->SetEnabled(true);
}

void Collectible::SetIcon(const Sprite* sprite) {
  if (Image* icon = Icon.get()) icon->sprite = Ref<const Sprite>(sprite);
}

glm::vec3 Collectible::Position() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect ? glm::vec3(rect->anchoredPosition, 0.0f) : glm::vec3(0.0f);
}

void Collectible::Place(const glm::vec3& p, float scale) {
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {p.x, p.y};
  transform().SetLocalScale(glm::vec3(scale));
}

void Collectible::Update() {
  if (move_) Step(Time::deltaTime());
}

void Collectible::Step(float dt) {
  // Capping the time at moveTime_ makes the final fraction exactly 1: at 0.48 s of 0.5 s, a 0.03 s
  // frame gives 0.5 / 0.5.
  time_ = std::min(time_ + dt, std::max(static_cast<float>(moveTime_), 0.0f));
  // A flight of no time is over as soon as it moves.
  const float t = moveTime_ > 0.0f ? time_ / moveTime_ : 1.0f;
  const float e = MoveCurve.Evaluate(t);
  const glm::vec3 p = VectorMath::TriLerp(startPos_, midPos_, endPos_, e);
  // Clamped so that a MoveCurve that overshoots cannot push the scale outside SizeDelta; going
  // from 1 to 0.5, c = 0.5 gives 0.75.
  const float c = Maths::Clamp01(e);
  Place({p.x, p.y, 0.0f}, SizeDelta.x + c * (SizeDelta.y - SizeDelta.x));
  OnMove(t);
  if (t >= 1.0f) {
    move_ = false;
    // The callback is taken out and cleared before it runs, so it fires once per launch and the
    // pooled instance keeps none of its captures.
    Callback done = static_cast<const Callback&>(callBack_);
    callBack_ = Callback{};
    if (done) done(amount_);
    gameObject().SetActive(false);  // home to the pool
  }
}

}  // namespace clinic
