/*
 * Runs one trash piece through rest, shake, flight and collection. GetSucked starts the Suck
 * routine, whose handle doubles as the mark that the piece is taken, while isMoving_ separates the
 * shake, which CancelSuck can end, from the flight, which it can't. On arrival the stored callback
 * runs first, then CollectEvent, and the piece switches itself off. Initiate must run before the
 * first ResetState, which puts back the placement it recorded.
 */
#include "activities/Trash.h"

#include <algorithm>
#include <utility>

#include "platform/animation/Animation.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// How brightly a fully highlighted piece glows.
constexpr float kGlow = 0.6f;

}  // namespace

void Trash::Initiate() {
  col_ = Ref<Collider>(GetComponent<Collider>());
  Transform& t = transform();
  graphic_ = Ref<Transform>(t.childCount() > 0 ? t.GetChild(0) : nullptr);
  if (Transform* g = graphic_.get()) startRot_ = g->localRotation();
  startPos_ = t.localPosition();
}

void Trash::ResetState() {
  // The routine stops before anything is restored, or a flight still under way would move and
  // shrink the piece again.
  StopRoutine(suckCoroutine_);
  StopShake();
  Callback_ = {};
  isMoving_ = false;
  gameObject().SetActive(true);
  if (Collider* c = col_.get()) c->SetEnabled(true);
  if (Transform* g = graphic_.get()) {
    g->SetLocalScale(glm::vec3(1.0f));
    g->SetLocalRotation(startRot_);
  }
  // The position is local to the parent, so the piece returns to its place in the pack wherever
  // the pack now lies.
  transform().SetLocalPosition(startPos_);
  SetFresnel(kIdleFresnel);
}

bool Trash::GetSucked(Transform& suckPoint, float delay, Callback callback) {
  if (IsRunning(suckCoroutine_)) return false;
  SetFresnel(kTargetFresnel);
  Callback_ = std::move(callback);
  isMoving_ = false;
  suckCoroutine_ = StartRoutine(Suck(Ref<Transform>(&suckPoint), delay));
  return true;
}

void Trash::CancelSuck() {
  if (isMoving_) return;
  SetFresnel(kIdleFresnel);
  StopShake();
  StopRoutine(suckCoroutine_);
  Callback_ = {};
}

void Trash::SetFresnel(const glm::vec4& color) {
  fresnel_ = color;
  // The alpha acts as strength: the target colour gives 1 * 0.85 * 0.6 = 0.51 per channel, the
  // idle one 0.
  if (ModelRenderer* r = render.get()) r->emission = glm::vec3(color) * color.w * kGlow;
}

void Trash::StopShake() {
  Animation* a = anim.get();
  if (!a) return;
  a->Stop();
  // The shake leaves the graphic where it lay.
  if (Transform* g = graphic_.get()) g->SetLocalRotation(startRot_);
}

Routine Trash::Suck(Ref<Transform> suckPoint, float delay) {
  if (Animation* a = anim.get()) a->Play();
  if (delay > 0.0f) co_await WaitSeconds{delay};

  StopShake();
  if (Collider* c = col_.get()) c->SetEnabled(false);
  isMoving_ = true;
  const glm::vec3 start = transform().position();
  glm::vec3 nozzle = suckPoint ? suckPoint->position() : start;
  const float duration = suckCurve.LastKeyTime();
  const glm::vec3 spin = Random::OnUnitSphere() * static_cast<float>(Random::Range(800, 1200)) * Time::deltaTime();
  float t = 0.0f;
  while (t < duration) {
    co_await EndOfFrame{};
    // A nozzle gone meanwhile (its owner left the scene) is where it was last seen.
    if (const Transform* p = suckPoint.get()) nozzle = p->position();
    // Measured from the fixed start to the nozzle's current place, so the piece follows a moving
    // carrier: at curve value 0.5 a nozzle 4 away puts it 2 along, and one that has moved to 6
    // away puts it 3 along. The clamp stops a curve above 1 from overshooting.
    transform().SetPosition(start + (nozzle - start) * std::clamp(suckCurve.Evaluate(t), 0.0f, 1.0f));
    if (Transform* g = graphic_.get()) {
      g->SetLocalScale(glm::vec3(sizeCurve.Evaluate(t)));
      g->SetLocalRotation(g->localRotation() * Maths::Euler(spin));
    }
    t += Time::deltaTime();
  }

  // The routine is over before anyone hears of the arrival: a handler may target the piece
  // again once its pack reuses it.
  suckCoroutine_ = {};
  // Taken out before the call because the handler may use GetSucked or CancelSuck, and both
  // overwrite Callback_.
  Callback done = Callback_;
  Callback_ = {};
  isMoving_ = false;
  if (done) done(*this);
  CollectEvent.Invoke(*this);
  gameObject().SetActive(false);
}

}  // namespace clinic
