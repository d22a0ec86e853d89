/*
 * Pulls trash pieces within reach into a carrier's bag and keeps the suction effects in step with
 * the list of targeted pieces. TriggerEnter has the piece start its own suck routine and lists it;
 * on arrival the piece calls back into OnSucked, which stores the item and drops the piece through
 * Release. TriggerExit and RemoveTrashes let pieces go through Release as well. Suction starts
 * with the first listed piece and stops once the list is empty.
 */
#include "activities/CharacterTrashCollector.h"

#include <algorithm>

#include "activities/Trash.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableFloat.h"
#include "platform/animation/Animator.h"
#include "platform/base/ContentError.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"

namespace clinic {
namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

}  // namespace

void CharacterTrashCollector::Awake() {
  if (!suckPoint) ContentError::Report(gameObject().name(), "has no nozzle (suckPoint)");
  if (!col) ContentError::Report(gameObject().name(), "has no reach volume (col)");
}

void CharacterTrashCollector::Start() {
  anim_ = Ref<Animator>(GetComponentInChildren<Animator>(true));
  container_ = Ref<Container>(GetComponent<Container>());
  trashes_.clear();
  // Comes after anim_ is found, so the wind, the speed factor and the animator flag all start out
  // matching the empty list.
  SetSuction(false);
}

Trash* CharacterTrashCollector::PieceOf(Collider& other) {
  if (!other.gameObject().CompareTag("Trash")) return nullptr;
  return other.GetComponent<Trash>();
}

void CharacterTrashCollector::TriggerEnter(Collider& other) {
  Trash* piece = PieceOf(other);
  Transform* nozzle = suckPoint.get();
  if (!piece || !nozzle) return;
  if (std::any_of(trashes_.begin(), trashes_.end(), [&](const Ref<Trash>& r) { return r.get() == piece; })) return;
  // The piece keeps the callback through its delay and flight, so it holds a Ref: if the collector
  // is gone by then, the arrival stores nothing.
  Ref<CharacterTrashCollector> self(this);
  const bool taken = piece->GetSucked(*nozzle, trashSuckDelay.Value(), [self](Trash& arrived) {
    if (CharacterTrashCollector* c = self.get()) c->OnSucked(arrived);
  });
  if (!taken) return;  // another vacuum has it
  trashes_.push_back(Ref<Trash>(piece));
  if (trashes_.size() == 1) SetSuction(true);
}

void CharacterTrashCollector::TriggerExit(Collider& other) {
  if (Trash* piece = PieceOf(other)) Release(*piece);
}

void CharacterTrashCollector::Release(Trash& piece) {
  auto it = std::find_if(trashes_.begin(), trashes_.end(), [&](const Ref<Trash>& r) { return r.get() == &piece; });
  if (it != trashes_.end()) {
    // CancelSuck leaves a flying piece alone, so one released in flight drops off the list but
    // still reaches OnSucked and can fill the bag.
    piece.CancelSuck();
    trashes_.erase(it);
  }
  // Pieces gone without a word (their pack sent home) are no longer targeted.
  std::erase_if(trashes_, [](const Ref<Trash>& r) { return !r.get() || !r->gameObject().activeInHierarchy(); });
  if (trashes_.empty()) SetSuction(false);
}

void CharacterTrashCollector::OnSucked(Trash& piece) {
  Container* bag = container_.get();
  ItemType* kind = piece.ResourceType;
  if (bag && kind && bag->HasStoreSpace()) {
    // The item goes into the bag with a visual of its kind, flying from the nozzle onto the
    // carried pack; a kind with nothing to show it is counted all the same.
    ItemTransfer* visual = nullptr;
    if (kind->Drop) {
      const Transform* nozzle = suckPoint.get();
      visual = kind->Drop->Create(nozzle ? nozzle->position() : piece.transform().position(), kWorldForward);
    }
    if (visual) {
      // A visual the bag refuses is switched off, or it would be left behind at the nozzle.
      if (!bag->PickItem(*visual, kind)) visual->DeactivateObject();
    } else {
      bag->AddItem(kind);
    }
  }
  if (ParticleSystem* ps = trashCollectPs.get()) ps->PlayWithChildren();
  Release(piece);
}

void CharacterTrashCollector::activate(bool on) {
  if (Collider* c = col.get()) c->SetEnabled(on);
}

void CharacterTrashCollector::RemoveTrashes() {
  while (!trashes_.empty()) {
    Trash* first = trashes_.front().get();
    if (!first) {
      // A dead reference has no piece to pass to Release; without this erase the loop would never
      // end.
      trashes_.erase(trashes_.begin());
      continue;
    }
    Release(*first);
  }
  // Covers a list that was empty or held only dead references, where Release never ran.
  SetSuction(false);
}

void CharacterTrashCollector::SetSuction(bool on) {
  sucking_ = on;
  if (GameObject* wind = windObject.get()) wind->SetActive(on);
  // Switching off writes 1, not the value found before, so a factor set elsewhere is overwritten.
  if (characterSpeedMultiplier) characterSpeedMultiplier->SetValue(on ? speedMultiplier : 1.0f);
  if (Animator* a = anim_.get()) a->SetBool("FireFighting", on);
}

}  // namespace clinic
