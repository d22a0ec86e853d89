#include "camera/UnlockMoment.h"

#include <algorithm>
#include <unordered_set>

#include "camera/CameraFocusManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/interface/RectTransform.h"

namespace clinic {

void UnlockMoment::Awake() {
  if (!area) area = Ref<UnlockableArea>(GetComponent<UnlockableArea>());
  UnlockableArea* a = area.get();
  if (!a) return;
  Listen(a->finishEvent, &UnlockMoment::OnBought);
  Listen(a->unlockedEvent, &UnlockMoment::OnShown);
}

float UnlockMoment::PopScale(float t) const {
  if (popSeconds <= 0.0f || t >= popSeconds) return 1.0f;
  const float u = std::max(t, 0.0f) / popSeconds;
  constexpr float kRise = 0.6f;  // the part of the bounce spent growing to the top
  if (u < kRise) {
    const float x = u / kRise;
    return overshoot * (1.0f - (1.0f - x) * (1.0f - x));  // eases out
  }
  const float x = (u - kRise) / (1.0f - kRise);
  return overshoot + (1.0f - overshoot) * (1.0f - (1.0f - x) * (1.0f - x));
}

std::vector<Transform*> UnlockMoment::PoppingObjects() const {
  std::vector<Transform*> out;
  for (const Popped& p : popped_) {
    if (Transform* t = p.node.get()) out.push_back(t);
  }
  return out;
}

void UnlockMoment::OnBought() {
  hidden_.clear();
  for (GameObject* o : gameObject().scene().AllObjects(true)) {
    if (!o->activeInHierarchy()) hidden_.push_back(Ref<Transform>(&o->transform()));
  }
}

void UnlockMoment::OnShown() {
  // A bounce still running from an earlier purchase ends where it should.
  RestoreAll();
  std::unordered_set<const Transform*> wasHidden;
  for (const Ref<Transform>& r : hidden_) {
    if (const Transform* t = r.get()) wasHidden.insert(t);
  }
  for (const Ref<Transform>& r : hidden_) {
    Transform* t = r.get();
    if (!t || !t->gameObject().activeInHierarchy() || t->gameObject().destroying()) continue;
    if (t->parent() && wasHidden.count(t->parent())) continue;  // it grows with its parent
    if (t->gameObject().GetComponent<RectTransform>()) continue;
    popped_.push_back({Ref<Transform>(t), t->localScale()});
    t->SetLocalScale(glm::vec3(0.0f));
  }
  hidden_.clear();
  ++played_;

  Transform* look = popped_.empty() ? &transform() : popped_.front().node.get();
  // A focus asked for by the purchase itself (a tutorial step, a new worker) shows it
  // already and may wait for its arrival: it is left to run.
  if (!CameraFocusManager::Busy()) CameraFocusManager::SetTemporaryFocus(look, nullptr, holdPlayer, focusSeconds);
  if (burst) {
    const GameObject* pad = area ? area->content.get() : nullptr;
    burst->Play(pad ? pad->transform().position() : transform().position(), burstSize);
  }
  if (!popped_.empty()) popRoutine_ = StartRoutine(Pop());
}

Routine UnlockMoment::Pop() {
  float t = 0.0f;
  while (t < popSeconds) {
    co_await NextFrame{};
    t += Time::deltaTime();
    const float s = PopScale(t);
    auto& popped = popped_;
    for (size_t i = 0; i < popped.size();) {
      Transform* node = popped[i].node.get();
      if (node && node->gameObject().activeInHierarchy()) {
        node->SetLocalScale(popped[i].scale * s);
        ++i;
        continue;
      }
      // Hidden again (or gone): back to its own scale, out of the bounce.
      if (node) node->SetLocalScale(popped[i].scale);
      popped.erase(popped.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  RestoreScales();
  popRoutine_ = RoutineHandle{};
}

void UnlockMoment::RestoreScales() {
  for (const Popped& p : popped_) {
    if (Transform* node = p.node.get()) node->SetLocalScale(p.scale);
  }
  popped_.clear();
}

void UnlockMoment::RestoreAll() {
  RestoreScales();
  if (popRoutine_) StopRoutine(popRoutine_);
}

}  // namespace clinic
