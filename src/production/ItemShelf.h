#pragma once

#include <glm/vec3.hpp>

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class GameObject;
class Image;
class ItemHoarder;
class ItemTransfer;
class ItemType;
class PointHolder;

// The customers' side of a pile: where to stand, whether an item is there, one item
// handed out, and a signal each time an item arrives on it. Hidden until its area is
// bought.
class ItemShelf : public ComponentOf<ItemShelf>, public IUnlockable {
 public:
  // Authored.
  Ref<PointHolder> customerStandPoint;
  Ref<GameObject> content;  // the visible body, shown once bought
  Ref<Image> icon;

  // The shelf's pile: the first one on the node or below it.
  Ref<ItemHoarder> hoarder;

  // Raised for every item that reaches the pile, the VIP signal first.
  Event<> ShelfVIPUpdateEvent;
  Event<> ShelfUpdateEvent;

  // The next customer stand point (the shelf's own position without a point holder).
  glm::vec3 getStandPoint();
  bool hasItem() const;
  // The pile's top item, or none.
  ItemTransfer* GetItem();
  ItemType* Type() const;

  // The shelves factories offer to customers, in the order offered; the customer guide
  // hands them out. A shelf offered twice is listed once.
  static void OfferToCustomers(ItemShelf& shelf);
  static const std::vector<InterfaceRef<ItemShelf>>& OfferedToCustomers() { return customerShelves_.Living(); }

  // Joins the workers' shelves and starts listening to the pile; once only.
  void Initiate();
  bool initiated() const { return initiated_; }

  // IUnlockable
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

  void Awake() override;

 private:
  ItemHoarder* FindPile();
  void OnRestock();

  Runtime<bool> initiated_ = false;
  static inline Registry<ItemShelf> customerShelves_;
};

}  // namespace clinic
