/*
 * Keeps the lists customers draw on: free seats, used as a queue, and shelves, picked by weight. A
 * seat leaves its list in GetPoint and returns through AddSit, which tells the listeners. Shelves
 * on offer are merged in whenever one is asked for, so no order of start-up is needed between them
 * and the guide. Seats and shelves that no longer exist are sorted out at the time of asking.
 */
#include "customers/CustomerGuider.h"

#include <algorithm>

#include "customers/Reception_CheckIn.h"
#include "customers/SitPoint.h"
#include "platform/scene/Transform.h"
#include "production/ItemShelf.h"

namespace clinic {

void CustomerGuider::Awake() { instance.Claim(*this); }

glm::vec3 CustomerGuider::ExitPos() const {
  const Transform* t = exitPoint.get();
  return t ? t->position() : transform().position();
}

glm::vec3 CustomerGuider::BearPos() const {
  const Transform* t = bearPoint.get();
  return t ? t->position() : transform().position();
}

// The cast gives null both for a missing desk and for one of another type.
Reception* CustomerGuider::CheckoutDesk() const { return dynamic_cast<Reception*>(reception_Checkout.get()); }

Reception_CheckIn* CustomerGuider::CheckInDesk() const {
  return dynamic_cast<Reception_CheckIn*>(reception_CheckIn.get());
}

bool CustomerGuider::HasPoint() {
  // Dropping dead seats here is what lets GetPoint take the front entry without checking it again.
  std::erase_if(availableSits, [](const Ref<SitPoint>& s) { return !s; });
  return !availableSits.empty();
}

void CustomerGuider::AddSit(SitPoint& point, int index) {
  for (const Ref<SitPoint>& s : availableSits) {
    if (s.get() == &point) return;
  }
  // With three free seats, index 1 inserts before the second one, while 3 or -1 appends.
  if (index >= 0 && index < static_cast<int>(availableSits.size())) {
    availableSits.insert(availableSits.begin() + index, Ref<SitPoint>(&point));
  } else {
    availableSits.push_back(Ref<SitPoint>(&point));
  }
  if (PointAddEvent.HasListeners()) PointAddEvent.Invoke();
}

SitPoint* CustomerGuider::GetPoint() {
  if (!HasPoint()) return nullptr;
  SitPoint* point = availableSits.front().get();
  availableSits.erase(availableSits.begin());
  return point;
}

void CustomerGuider::AddShelf(ItemShelf& shelf) { Shelves.AddItem(Ref<ItemShelf>(&shelf)); }

void CustomerGuider::TakeOfferedShelves() {
  for (const InterfaceRef<ItemShelf>& offered : ItemShelf::OfferedToCustomers()) {
    ItemShelf* shelf = offered.get();
    if (!shelf) continue;
    const Ref<ItemShelf> ref(shelf);
    // The offers are read again on each request, so without this test a shelf would be listed once
    // more every time.
    const bool known = std::any_of(Shelves.items.begin(), Shelves.items.end(),
                                   [&](const auto& item) { return item.value == ref; });
    if (!known) Shelves.AddItem(ref);
  }
}

ItemShelf* CustomerGuider::GetShelf(const std::vector<Ref<ItemShelf>>* exception) {
  TakeOfferedShelves();
  // A copy, so the caller's list stays as it was. Dead shelves stay in the weighted list and are
  // kept out of the pick by being named as exceptions.
  std::vector<Ref<ItemShelf>> skipped;
  if (exception) skipped = *exception;
  for (const auto& item : Shelves.items) {
    if (!item.value) skipped.push_back(item.value);  // gone with its scene
  }
  const auto picked = Shelves.GetItem(&skipped);
  return picked ? picked->get() : nullptr;
}

bool CustomerGuider::HasShelf() {
  TakeOfferedShelves();
  return std::any_of(Shelves.items.begin(), Shelves.items.end(), [](const auto& item) { return bool(item.value); });
}

}  // namespace clinic
