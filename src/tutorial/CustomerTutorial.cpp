/*
 * Sends a few customers in through a spawner, one per pass of a coroutine, and raises completion
 * when the coroutine ends. The first customer made is kept in firstCustomer, which supplies both
 * the marked point and the camera's target.
 */
#include "tutorial/CustomerTutorial.h"

#include "customers/IReception.h"

#include "customers/Behaviour.h"
#include "customers/Behaviour_CheckOut.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void CustomerTutorial::Awake() {
  if (!targetSpawner) ContentError::Report(gameObject().name(), "a customer step without its spawner");
  if (customerCount < 1) ContentError::Report(gameObject().name(), "customerCount must be at least 1");
}

glm::vec3 CustomerTutorial::BasePoint() const {
  const BehaviourManager* customer = firstCustomer.get();
  return customer ? customer->transform().position() : glm::vec3(0.0f);
}

Transform* CustomerTutorial::FocusTarget() const {
  BehaviourManager* customer = firstCustomer.get();
  return customer ? &customer->transform() : nullptr;
}

void CustomerTutorial::Targeted() {
  // The routine's first pass sends the first customer, so the point and the focus have it.
  StartRoutine(SpawnCustomers());
  RaiseStart();
}

// A missing spawner or check-in desk counts as room, so the coroutine cannot wait forever on a
// line that does not exist.
bool CustomerTutorial::LineHasRoom() const {
  const CustomerSpawner* spawner = targetSpawner.get();
  const IReception* desk = spawner ? spawner->reception_checkin.get() : nullptr;
  return !desk || desk->hasSpace();
}

Routine CustomerTutorial::SpawnCustomers() {
  for (int i = 0; i < customerCount; ++i) {
    // The check-in line never takes more customers than its places: each waits for room.
    while (!LineHasRoom()) co_await NextFrame{};
    // A pass that yields no customer still uses up one of the customerCount passes.
    if (CustomerSpawner* spawner = targetSpawner.get()) {
      if (BehaviourManager* customer = spawner->SpawnCustomer()) {
        if (!firstCustomer.get()) firstCustomer = Ref<BehaviourManager>(customer);
        // The bill is raised on the customer's check-out behaviours, so one without any pays as
        // usual.
        for (const Ref<Behaviour>& b : customer->behaviours) {
          if (auto* checkOut = dynamic_cast<Behaviour_CheckOut*>(b.get())) checkOut->SetCashMultiplier(kCashMultiplier);
        }
      }
    }
    co_await WaitSeconds{kSpawnInterval};
  }
  // Comes on top of the wait that ends the last pass: with 3 customers and a free line they are
  // sent at about 0, 0.4 and 0.8 s, and completion is raised at about 1.6 s.
  co_await WaitSeconds{kSpawnInterval};
  RaiseComplete();
}

}  // namespace clinic
