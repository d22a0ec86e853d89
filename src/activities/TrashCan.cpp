#include "activities/TrashCan.h"

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "platform/base/ContentError.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "workers/NavmeshMovement.h"
#include "workers/WorkerData.h"

namespace clinic {
namespace {

// A carrier switched off, sent back to its pool or destroyed is gone without stepping out.
bool Present(const Ref<Container>& carrier) {
  const Container* c = carrier.get();
  return c && c->gameObject().activeInHierarchy();
}

bool Holds(const Container& carrier, const ItemType* kind) {
  const Inventory* inventory = carrier.inventory();
  return kind && inventory && inventory->Has(kind, 1);
}

}  // namespace

glm::vec3 TrashCan::StandPos() const { return transform().position() + workerStandPos; }

Container* TrashCan::servedContainer() const { return recycling() ? served_.get() : nullptr; }

void TrashCan::Awake() {
  if (recycleTypes.empty()) ContentError::Report(gameObject().name(), "accepts no kinds (recycleTypes is empty)");
  if (!collectPoint) ContentError::Report(gameObject().name(), "has no collect point (collectPoint)");
}

void TrashCan::Start() { WorkerData::SetTrashPoint(StandPos()); }

Container* TrashCan::CarrierOf(Collider& other) {
  if (!other.gameObject().CompareTag("Container")) return nullptr;
  return other.GetComponentInParent<Container>();
}

bool TrashCan::BoundHere(const Container& carrier) const {
  const NavmeshMovement* mover = carrier.GetComponent<NavmeshMovement>();
  const NavMeshAgent* agent = mover ? mover->agent() : nullptr;
  if (!agent) return false;
  const glm::vec3 to = agent->destination() - StandPos();
  return to.x * to.x + to.z * to.z <= kBoundRadius * kBoundRadius;
}

bool TrashCan::HoldsAny(const Container& carrier) const {
  for (const ItemType* kind : recycleTypes) {
    if (Holds(carrier, kind)) return true;
  }
  return false;
}

void TrashCan::OnTriggerEnter(Collider& other) {
  Container* carrier = CarrierOf(other);
  if (!carrier || recycling() || !collectPoint) return;
  // A worker only passing by keeps what it carries to where it is taking it.
  if (carrier->GetComponent<WorkerData>() && !BoundHere(*carrier)) return;
  currentPick_ = StartRoutine(Recycle(Ref<Container>(carrier)));
}

void TrashCan::OnTriggerStay(Collider& other) {
  // A carrier still inside once the bin is free again (it came while another was served),
  // or a worker that was passing by and turned for the bin inside its zone.
  Container* carrier = CarrierOf(other);
  if (!carrier || recycling() || !collectPoint || !HoldsAny(*carrier)) return;
  if (carrier->GetComponent<WorkerData>() && !BoundHere(*carrier)) return;
  currentPick_ = StartRoutine(Recycle(Ref<Container>(carrier)));
}

void TrashCan::OnTriggerExit(Collider& other) {
  // Only the one being served leaving ends the recycling.
  Container* carrier = CarrierOf(other);
  if (!carrier || carrier != served_.get()) return;
  StopRoutine(currentPick_);
  served_.Reset();
}

bool TrashCan::Take(Container& carrier, ItemType* kind) {
  ItemTransfer* item = carrier.GetItem(kind);
  if (!item) {
    // A kind with nothing to show it (no visual template) still goes into the bin, unseen:
    // kept, it would bring its carrier back to the bin for ever.
    Inventory* held = carrier.inventory();
    return held && held->Use(kind, 1);
  }
  item->transform().SetParent(nullptr, true);
  // The flight owns nothing of the bin: a bin gone meanwhile leaves the item flying to
  // where its mouth was last seen.
  Ref<Transform> mouth = collectPoint;
  glm::vec3 last = mouth ? mouth->position() : item->transform().position();
  item->Goto([mouth, last]() mutable {
    if (const Transform* t = mouth.get()) last = t->position();
    return last;
  }, [](ItemTransfer& arrived) { arrived.gameObject().SetActive(false); });
  return true;
}

Routine TrashCan::Recycle(Ref<Container> carrier) {
  served_ = carrier;
  for (ItemType* kind : recycleTypes) {
    for (;;) {
      if (!Present(served_)) {
        served_.Reset();
        co_return;
      }
      if (!Holds(*served_, kind) || !Take(*served_, kind)) break;
      co_await WaitSeconds{recycleRate};
    }
    TrashDispenceEvent.Invoke();
  }
  served_.Reset();
}

}  // namespace clinic
