#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "player/Container.h"

namespace clinic {

class Collider;

// The zone beside a pile where carriers are served one at a time. A carrier (a body tagged
// "Container" with a Container on it or above it) entering the trigger is served at once
// when nobody is, and otherwise takes the waiting place (a later one takes it over). Only
// the served carrier leaving ends the service; the waiting one is served next, or else
// the carrier that came in earliest of those still inside (one that lost the waiting place
// to a later one is not forgotten). A carrier leaving that is not served changes nothing
// but the waiting place. A served carrier the zone has nothing for (it holds none of the
// pile's kind, or has no room) makes way for the next one inside, and queues again behind
// the others: a worker idling in the zone never keeps the player waiting.
//
// Serving repeats one transfer per interval, the first at once, until the service ends: a
// carrier that stays is served again as items arrive or space frees up.
class CarrierQueue : public ComponentOf<CarrierQueue> {
 public:
  // The queue itself, as the trigger drives it.
  void Enter(Container& carrier);
  void Leave(Container& carrier);

  bool serving() const { return IsRunning(currentPick_); }
  Container* servedContainer() const { return serving() ? served_.get() : nullptr; }
  Container* inQueueContainer() const { return inQueueContainer_.get(); }

  // A serving rate of 0 or less is a content error.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // A switched-off zone hears no more exits: it lets everybody go.
  void OnDisable() override;

 protected:
  // Whether this zone serves the carrier at all (entering and leaving alike).
  virtual bool Accepts(const Container& /*carrier*/) const { return true; }
  // One transfer for the carrier being served; whether an item moved.
  virtual bool Transfer(Container& carrier) = 0;
  // Seconds between two transfers.
  virtual float Interval() const = 0;

 private:
  Container* CarrierOf(Collider& other) const;
  Routine Serve(Ref<Container> carrier);
  // The next to serve once the service ends: the waiting carrier, else the earliest still
  // inside that is not served now; nullptr for nobody.
  Container* Next() const;
  void ServeNext();
  // The served carrier, idle, goes to the back of those inside.
  void Requeue();

  Runtime<std::vector<Ref<Container>>> inside_;  // in the order they came in

  Runtime<Ref<Container>> inQueueContainer_;
  Runtime<Ref<Container>> served_;
  Runtime<RoutineHandle> currentPick_;
};

}  // namespace clinic
