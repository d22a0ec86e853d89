/*
 * Plays the change by switching two models and writing a glow into their renderers' emission
 * colour. Prepare records the original colours once, SetGlow computes every step from those
 * records, and Change is the routine that spreads the steps over frames. Swap starts that routine,
 * or jumps straight to the end state when the object is inactive.
 */
#include "customers/CharSwap.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace clinic {

namespace {
void Show(const Ref<GameObject>& model, bool show) {
  if (GameObject* m = model.get()) m->SetActive(show);
}
}  // namespace

void CharSwap::Prepare() {
  // The colours may be recorded only once, before any glow is written; a second pass during a
  // change would take a glowing colour for the original.
  if (prepared_) return;
  prepared_ = true;
  tints_.clear();
  for (const Ref<GameObject>* model : {&firstChar, &SwapChar}) {
    const GameObject* m = model->get();
    if (!m) continue;
    std::vector<MeshRenderer*> found;
    // Inactive children are included, since one of the two models is normally hidden.
    m->GetComponentsInChildren(found, true);
    for (MeshRenderer* r : found) tints_.push_back(Tint{Ref<MeshRenderer>(r), r->GetColor(colName)});
  }
  SetGlow(0.0f);
}

void CharSwap::SetGlow(float alpha) {
  col = glm::vec4(glowColor.x, glowColor.y, glowColor.z, alpha);
  for (const Tint& t : tints_) {
    if (MeshRenderer* r = t.renderer.get()) {
      // Computed from the recorded base, so steps do not add up: base red 0.2 with glow red 1.0 at
      // strength 0.5 gives 0.7, and strength 0 restores 0.2.
      r->SetColor(colName, glm::vec4(glm::vec3(t.base) + glm::vec3(glowColor) * alpha, t.base.w));
    }
  }
}

void CharSwap::Swap(std::function<void()> FinishEvent, std::function<void()> SwapEvent) {
  Prepare();
  // The dropped change calls none of its remaining callbacks. It may have stopped halfway, which
  // is why Change begins by resetting both models and the glow.
  StopRoutine(running_);
  if (!gameObject().activeInHierarchy()) {
    // An inactive character cannot play the change: it goes on as if it had.
    Show(firstChar, false);
    Show(SwapChar, true);
    if (SwapEvent) SwapEvent();
    if (FinishEvent) FinishEvent();
    return;
  }
  running_ = StartRoutine(Change(std::move(FinishEvent), std::move(SwapEvent)));
}

Routine CharSwap::Change(std::function<void()> finish, std::function<void()> swapped) {
  Show(SwapChar, false);
  Show(firstChar, true);
  SetGlow(0.0f);
  co_await EndOfFrame{};
  float elapsed = 0.0f;
  while (true) {
    elapsed += Time::deltaTime();
    // Leaving before SetGlow keeps the strength below 1 in the loop; halfway, at 0.375 s, it is
    // 0.5. The full value is set once, after the loop.
    if (elapsed >= kFadeTime) break;
    SetGlow(elapsed / kFadeTime);
    co_await EndOfFrame{};
  }
  SetGlow(1.0f);
  if (ParticleSystem* burst = ps.get()) burst->Play();
  Show(firstChar, false);
  Show(SwapChar, true);
  if (swapped) swapped();
  co_await WaitSeconds{kSwapPause};
  elapsed = 0.0f;
  while (elapsed < kFadeTime) {
    SetGlow(1.0f - elapsed / kFadeTime);
    co_await EndOfFrame{};
    elapsed += Time::deltaTime();
  }
  SetGlow(0.0f);  // no trace of the glow is left on the person
  if (finish) finish();
}

}  // namespace clinic
