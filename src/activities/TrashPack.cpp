/*
 * Manages a pooled group of trash pieces from being laid out to going home. ObjectInitiated
 * gathers the pieces and listens to each; Create takes a pack from the pool, places it and resets
 * pieces and counters. Each collected piece reaches OnTrashPicked, which updates the "+N" label
 * and, at the last piece, raises OnPick and starts GoHome. GoHome switches the pack off once the
 * label has closed.
 */
#include "activities/TrashPack.h"

#include <functional>
#include <string>

#include "activities/Trash.h"
#include "core/ScriptableTransformList.h"
#include "platform/interface/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/AnimationPlayer.h"

namespace clinic {
namespace {

// The Trash pieces among the active nodes below `node`, depth first.
void CollectPieces(Transform& node, std::vector<Ref<Trash>>& out, bool root) {
  // An inactive node hides its whole subtree, but the root's own state is ignored, so a pack that
  // is switched off still yields its pieces.
  if (!root && !node.gameObject().activeSelf()) return;
  if (!root) {
    if (Trash* t = node.gameObject().GetComponent<Trash>()) out.push_back(Ref<Trash>(t));
  }
  for (int i = 0; i < node.childCount(); ++i) CollectPieces(*node.GetChild(i), out, false);
}

}  // namespace

void TrashPack::ObjectInitiated() {
  trashes_.clear();
  CollectPieces(transform(), trashes_, true);
  for (const Ref<Trash>& r : trashes_) {
    Trash* piece = r.get();
    piece->Initiate();
    // Once per pack: being handed out again must not count a piece twice.
    Listen(piece->CollectEvent, &TrashPack::OnTrashPicked);
  }
}

TrashPack* TrashPack::Create(const glm::vec3& position) {
  // Called on the template: everything below works on the pooled instance, not on this object.
  TrashPack* pack = Get<TrashPack>(false);
  if (!pack) return nullptr;
  pack->transform().SetParent(nullptr, false);
  pack->transform().SetPosition(position);
  pack->transform().SetRotation(glm::identity<glm::quat>());
  pack->gameObject().SetActive(true);
  for (const Ref<Trash>& r : pack->trashes_) {
    if (Trash* piece = r.get()) piece->ResetState();
  }
  pack->currentPickCount_ = pack->TrashCount();
  pack->UIPickCount_ = 0;
  // A label left open from the previous round would make the first pick add to the old count.
  if (AnimationPlayer* popup = pack->pickupAnim.get()) popup->ForceDeactive();
  return pack;
}

void TrashPack::OnEnable() {
  if (offscreenTargets) offscreenTargets->Add(&transform());
}

void TrashPack::OnDisable() {
  if (offscreenTargets) offscreenTargets->Remove(&transform());
  // A hide still pending from this round could otherwise close the label in the pack's next one.
  CancelInvoke("HidePopup");
  PooledMonobehaviour::OnDisable();
}

void TrashPack::HidePopup() {
  if (AnimationPlayer* popup = pickupAnim.get()) popup->Activate(false);
}

void TrashPack::OnTrashPicked(Trash& /*piece*/) {
  if (currentPickCount_ <= 0) return;
  currentPickCount_ -= 1;
  if (AnimationPlayer* popup = pickupAnim.get()) {
    if (popup->IsActive()) {
      // Picks made while the label is up add together: three in a row show +1, +2, +3, and one
      // after it has closed starts again at +1.
      UIPickCount_ += 1;
      // A label already closing opens again to show the new count.
      if (!popup->ActivationTarget()) popup->Activate(true);
    } else {
      UIPickCount_ = 1;
      popup->Activate(true);
    }
    if (Text* label = pickedCount_txt.get()) label->text = "+" + std::to_string(UIPickCount_);
    if (popupHold > 0.0f) {
      // Each pick restarts the hold, so the label closes popupHold seconds after the latest one.
      CancelInvoke("HidePopup");
      Invoke("HidePopup", popupHold);
    }
  }
  if (currentPickCount_ == 0) {
    OnPick.Invoke(*this);
    if (!IsRunning(goingHome_)) goingHome_ = StartRoutine(GoHome());
  }
}

Routine TrashPack::GoHome() {
  // Never in the middle of the last piece's own flight: at the earliest the next frame.
  WaitUntil hidden{[popup = pickupAnim] {
    const AnimationPlayer* p = popup.get();
    return !p || !p->IsActive();
  }};
  co_await hidden;
  // Cleared before the pack is switched off, since OnTrashPicked starts the next trip home only
  // when this handle isn't running.
  goingHome_ = {};
  gameObject().SetActive(false);
}

}  // namespace clinic
