/*
 * Draws a price from an inventory in timed steps while a carrier stands in the zone. Initiate sets
 * the remaining amounts, OnTriggerEnter takes hold of one carrier and listens to its DepleteEvent,
 * and StartDepletion starts or stops the Deplete routine that lowers those amounts. Release ends
 * the hold and the payment when the carrier leaves or the zone is disabled or destroyed. Finished
 * does so too once nothing is left, then runs the buyer's callback.
 */
#include "economy/ResourceCollector.h"

#include <algorithm>
#include <climits>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "player/CarrierPack.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"

namespace clinic {

Container* ResourceCollector::currentContainer() const { return currentContainer_.get(); }

ItemAmount* ResourceCollector::Find(const ItemType* type) {
  for (ItemAmount& e : requiredResources_) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

const ItemAmount* ResourceCollector::Find(const ItemType* type) const {
  for (const ItemAmount& e : requiredResources_) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

void ResourceCollector::Initiate(const std::vector<UnlockResource>& resources, BuyCallback callback) {
  BuyCallBack = std::move(callback);
  requiredResources_.clear();
  for (const UnlockResource& r : resources) {
    // Keeps one entry per type, since Find stops at the first match. Counts are not summed: lines
    // of 50 and 30 for one type leave 50 to pay.
    if (!r.type || Find(r.type)) continue;
    requiredResources_.push_back(ItemAmount{r.type, std::max(r.Count, 0)});
  }
  if (requiredResources_.empty()) ContentError::Report(gameObject().name(), "was given an empty price to collect");
  if (!(cashSpawnRate > 0.0f)) {
    ContentError::Report(gameObject().name(), "cashSpawnRate must be > 0 (seconds between payment steps)");
  }
  finished_ = false;
  // Only a repeated call raises the refresh event, because it replaces a list that a display may
  // already show.
  if (initiated_) {
    itemRefreshEvent_.Invoke();
  } else {
    initiated_ = true;
  }
}

void ResourceCollector::Initiate(ItemType* type, int count, BuyCallback callback) {
  Initiate(std::vector<UnlockResource>{UnlockResource(type, count)}, std::move(callback));
}

bool ResourceCollector::CanAfford() const {
  if (!initiated_ || !customInventory) return false;
  for (const ItemAmount& e : requiredResources_) {
    if (customInventory->GetAmount(e.type) < e.amount) return false;
  }
  return true;
}

int ResourceCollector::LeftAmount(const ItemType* type) const {
  const ItemAmount* e = Find(type);
  return e ? e->amount : 0;
}

long long ResourceCollector::LeftTotal() const {
  long long total = 0;
  for (const ItemAmount& e : requiredResources_) total += e.amount;
  return total;
}

bool ResourceCollector::AllPaid() const {
  // An empty price counts as paid, so Deplete finishes it in its first step.
  return std::all_of(requiredResources_.begin(), requiredResources_.end(),
                     [](const ItemAmount& e) { return e.amount <= 0; });
}

void ResourceCollector::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Container")) return;
  Container* carrier = other.GetComponentInParent<Container>();
  if (!carrier || !carrier->IsPickupAllowed) return;
  // Colliders switched off inside the zone never report leaving: forget them.
  std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->registered(); });
  Container* held = currentContainer_.get();
  // Forgetting dead colliders can leave a held carrier with none inside; unless it is released
  // here, it would keep the next carrier out.
  if (held && inside_.empty()) {
    Release();
    held = nullptr;
  }
  if (held) {
    // The carrier already here entering again (another of its colliders, or the same one
    // re-enabled) changes nothing; another carrier waits until this one has gone.
    if (held == carrier && std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) {
      inside_.emplace_back(&other);
    }
    return;
  }
  currentContainer_ = carrier;
  inside_.assign(1, Ref<Collider>(&other));
  carrierListen_ = Listen(carrier->DepleteEvent, &ResourceCollector::StartDepletion);
}

void ResourceCollector::OnTriggerExit(Collider& other) {
  Container* held = currentContainer_.get();
  if (!held || other.GetComponentInParent<Container>() != held) return;
  std::erase_if(inside_, [&other](const Ref<Collider>& c) { return !c || c.get() == &other || !c->registered(); });
  if (inside_.empty()) Release();
}

void ResourceCollector::OnDisable() { Release(); }

void ResourceCollector::OnDestroy() { Release(); }

void ResourceCollector::Release() {
  StopRoutine(currentDepletion_);
  StopListening(carrierListen_);
  currentContainer_.Reset();
  inside_.clear();
}

void ResourceCollector::StartDepletion(bool start) {
  if (!start) {
    StopRoutine(currentDepletion_);
    return;
  }
  // One payment at a time.
  if (depleting() || finished_ || !initiated_ || !currentContainer_ || !isActiveAndEnabled()) return;
  // Each start begins at step 0, so an interrupted payment climbs the curve anew.
  currentDepletion_ = StartRoutine(Deplete());
}

int ResourceCollector::StepAmount(int step) const {
  const float v = vpcCurve.Evaluate(static_cast<float>(step));
  if (!(v >= 1.0f)) return 0;  // NaN too
  // This is the largest float below 2^31; converting a float beyond int's range is undefined, so
  // the result is capped from here on.
  if (v >= 2147483520.0f) return INT_MAX;
  return static_cast<int>(v);
}

void ResourceCollector::SendVisual(ItemType* type, const Container& from) {
  ItemTransfer* drop = type->Drop.get();
  // A type without a Drop is still paid, just without a visual.
  if (!drop) return;
  glm::vec3 start = from.BasePos();
  if (CarrierPack* pack = from.pack.get()) start += pack->GetStorePos();
  const Transform* centre = collectPoint ? collectPoint.get() : &transform();
  const float angle = static_cast<float>(Random::Range(-180, 180));
  // With collectRadius 0.8 the visual lands roughly 0.48 to 0.8 from the centre.
  const float reach = collectRadius * Random::Range(0.6f, 1.0f);
  const glm::vec3 landing = centre->position() + Maths::AngleAxis(angle, glm::vec3(0, 1, 0)) * glm::vec3(0, 0, reach);
  // The zone may be gone when the visual lands: the arrival keeps only what it needs.
  drop->Create(start, landing, [burst = dropPS](ItemTransfer& visual) {
    if (ParticlePool* b = burst.get()) b->Play(visual.transform().position());
    visual.DeactivateObject();
  });
}

Routine ResourceCollector::Deplete() {
  // The types are copied and looked up again on every pass, because a listener called inside the
  // loop may initiate a new price and replace the list being walked.
  std::vector<ItemType*> kinds;
  for (const ItemAmount& e : requiredResources_) kinds.push_back(e.type);
  for (int step = 0;; step = step < INT_MAX ? step + 1 : step) {
    Container* carrier = currentContainer_.get();
    if (!carrier) co_return;
    if (step > 0) ItemDropEvent.Invoke();
    Inventory* source = customInventory ? customInventory : carrier->inventory();
    const int amount = StepAmount(step);
    for (ItemType* kind : kinds) {
      ItemAmount* left = Find(kind);
      if (!left || !source) continue;
      // The smallest of the three limits wins: a step of 10 with 7 in the store and 25 left takes
      // 7 and leaves 18. With an empty store nothing is taken, and the routine keeps waiting for
      // more.
      const int take = std::min({amount, source->GetAmount(kind), left->amount});
      if (take <= 0 || !source->Use(kind, take)) continue;
      left->amount -= take;
      // Read before the calls below, so that the event does not depend on an entry pointer they
      // might invalidate.
      const int remaining = left->amount;
      SendVisual(kind, *carrier);
      inventoryUpdateEvent_.Invoke(kind, remaining);
    }
    if (AllPaid()) {
      Finished();
      co_return;
    }
    co_await WaitSeconds{cashSpawnRate};
  }
}

void ResourceCollector::Finished() {
  if (finished_) return;
  // Set before the callback runs, so that StartDepletion refuses to charge again until Initiate
  // clears it.
  finished_ = true;
  Release();
  StopAllRoutines();
  currentDepletion_ = {};
  // A copy: the buyer may initiate this zone again from inside its callback.
  if (BuyCallback callback = BuyCallBack) callback();
  containerCollapseEvent_.Invoke();
}

}  // namespace clinic
