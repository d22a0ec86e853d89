#include "production/CarrierQueue.h"

#include <utility>

#include "platform/physics/Collider.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "player/Container.h"

namespace clinic {
namespace {

// A carrier switched off or sent back to its pool is gone without leaving the trigger.
bool Present(const Ref<Container>& carrier) {
  const Container* c = carrier.get();
  return c && c->gameObject().activeInHierarchy();
}

}  // namespace

Container* CarrierQueue::CarrierOf(Collider& other) const {
  if (!other.gameObject().CompareTag("Container")) return nullptr;
  Container* carrier = other.GetComponentInParent<Container>();
  return carrier && Accepts(*carrier) ? carrier : nullptr;
}

void CarrierQueue::OnTriggerEnter(Collider& other) {
  if (Container* carrier = CarrierOf(other)) Enter(*carrier);
}

void CarrierQueue::OnTriggerExit(Collider& other) {
  if (Container* carrier = CarrierOf(other)) Leave(*carrier);
}

void CarrierQueue::Start() {
  if (!(Interval() > 0.0f)) ContentError::Report(gameObject().name(), "the serving rate must be > 0 (seconds an item)");
}

void CarrierQueue::Enter(Container& carrier) {
  // A second shape of a carrier already here adds nothing.
  if (inQueueContainer_ == &carrier || (serving() && served_ == &carrier)) return;
  if (serving()) {
    inQueueContainer_ = Ref<Container>(&carrier);
    return;
  }
  currentPick_ = StartRoutine(Serve(Ref<Container>(&carrier)));
}

void CarrierQueue::Leave(Container& carrier) {
  if (inQueueContainer_ == &carrier) {
    inQueueContainer_.Reset();
    return;
  }
  StopRoutine(currentPick_);
  served_.Reset();
  Ref<Container> next = std::exchange(inQueueContainer_, {});
  if (Container* c = next.get()) currentPick_ = StartRoutine(Serve(Ref<Container>(c)));
}

void CarrierQueue::OnDisable() {
  StopRoutine(currentPick_);
  served_.Reset();
  inQueueContainer_.Reset();
}

Routine CarrierQueue::Serve(Ref<Container> carrier) {
  served_ = carrier;
  for (;;) {
    if (!Present(served_)) {
      served_ = std::exchange(inQueueContainer_, {});
      if (!Present(served_)) {
        served_.Reset();
        co_return;
      }
    }
    Transfer(*served_);
    co_await WaitSeconds{Interval()};
  }
}

}  // namespace clinic
