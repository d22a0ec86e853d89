/*
 * Serves the carriers in a trigger zone one at a time through a single repeating routine. Enter
 * and Leave maintain the arrival list, the waiting place and the served carrier; Serve calls
 * Transfer, waits an interval, and moves on through Next when the served carrier is gone or idle.
 */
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
  // Written as a negated comparison so that NaN is reported too.
  if (!(Interval() > 0.0f)) ContentError::Report(gameObject().name(), "the serving rate must be > 0 (seconds an item)");
}

void CarrierQueue::Enter(Container& carrier) {
  // A second shape of a carrier already here adds nothing.
  for (const Ref<Container>& c : inside_) {
    if (c == &carrier) return;
  }
  inside_.push_back(Ref<Container>(&carrier));
  if (serving()) {
    inQueueContainer_ = Ref<Container>(&carrier);
    return;
  }
  currentPick_ = StartRoutine(Serve(Ref<Container>(&carrier)));
}

void CarrierQueue::Leave(Container& carrier) {
  // Also drops references to carriers that no longer exist.
  std::erase_if(inside_, [&](const Ref<Container>& c) { return !c || c == &carrier; });
  const bool wasServed = served_ == &carrier;
  if (inQueueContainer_ == &carrier) inQueueContainer_.Reset();
  if (!wasServed) return;  // not served: nothing to end
  StopRoutine(currentPick_);
  served_.Reset();
  ServeNext();
}

Container* CarrierQueue::Next() const {
  if (Present(inQueueContainer_)) return inQueueContainer_.get();
  for (const Ref<Container>& c : inside_) {
    // Skipping the served carrier makes a lone one yield nullptr, so it is not requeued behind
    // itself.
    if (Present(c) && c != served_.get()) return c.get();
  }
  return nullptr;
}

void CarrierQueue::ServeNext() {
  // Next reads the waiting place, so it has to run before the reset.
  Container* next = Next();
  inQueueContainer_.Reset();
  if (next) currentPick_ = StartRoutine(Serve(Ref<Container>(next)));
}

// With A, B, C inside, nobody waiting and A idle, the order becomes B, C, A and B is served.
// served_ must still name A while Next runs, so that A is skipped. The routine is not restarted;
// its loop picks up the new served_ after the interval.
void CarrierQueue::Requeue() {
  Ref<Container> idle = served_;
  std::erase_if(inside_, [&](const Ref<Container>& c) { return c == idle; });
  inside_.push_back(idle);
  Container* next = Next();
  inQueueContainer_.Reset();
  served_ = Ref<Container>(next);
}

void CarrierQueue::OnDisable() {
  StopRoutine(currentPick_);
  served_.Reset();
  inQueueContainer_.Reset();
  inside_.clear();
}

Routine CarrierQueue::Serve(Ref<Container> carrier) {
  served_ = carrier;
  for (;;) {
    if (!Present(served_)) {
      // Absent carriers are forgotten entirely, so one that is switched on again has to enter
      // anew.
      std::erase_if(inside_, [&](const Ref<Container>& c) { return !Present(c); });
      Container* next = Next();
      inQueueContainer_.Reset();
      served_ = Ref<Container>(next);
      // Ending the routine makes serving() false, and the next Enter starts a fresh one.
      if (!next) co_return;
    }
    // With nobody else present, an idle carrier keeps its place and is tried again after the
    // interval.
    if (!Transfer(*served_) && Next()) Requeue();
    co_await WaitSeconds{Interval()};
  }
}

}  // namespace clinic
