#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/WeightedList.h"
#include "customers/IReception.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

class ItemShelf;
class Reception;
class Reception_CheckIn;
class SitPoint;
class Transform;

// The one meeting point of the customers: where the exit is, the two desks, the free seats
// and the shelves they shop at. Customers only visit shelves a factory offered
// (ItemShelf::OfferToCustomers) or that were added here directly.
class CustomerGuider : public ComponentOf<CustomerGuider> {
 public:
  static inline SingleInstance<CustomerGuider> instance;

  // Authored.
  Ref<Transform> exitPoint;
  Ref<Transform> bearPoint;
  InterfaceRef<IReception> reception_Checkout;
  InterfaceRef<IReception> reception_CheckIn;
  // The two desks as the customers use them; none when absent.
  Reception* CheckoutDesk() const;
  Reception_CheckIn* CheckInDesk() const;

  // Raised each time a seat becomes free.
  Event<> PointAddEvent;
  // Free seats, handed out from the front.
  Runtime<std::vector<Ref<SitPoint>>> availableSits;
  // The shelves, weighted so that successive customers spread over them.
  Runtime<WeightedList<Ref<ItemShelf>>> Shelves;

  glm::vec3 ExitPos() const;
  glm::vec3 BearPos() const;

  // A free seat exists (seats destroyed since are dropped).
  bool HasPoint();
  // Makes a seat free at list position `index` (appended past the end); a seat already
  // free is left where it is and nothing is raised.
  void AddSit(SitPoint& point, int index);
  // Takes the first free seat; none when there is none.
  SitPoint* GetPoint();

  void AddShelf(ItemShelf& shelf);
  // A weighted pick among the living shelves not in `exception`; none when there is none.
  ItemShelf* GetShelf(const std::vector<Ref<ItemShelf>>* exception = nullptr);
  // Some living shelf can be handed out.
  bool HasShelf();

  void Awake() override;

 private:
  void TakeOfferedShelves();
};

}  // namespace clinic
