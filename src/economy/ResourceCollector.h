#pragma once

#include <functional>
#include <vector>

#include "core/IItemContainer.h"
#include "core/Inventory.h"
#include "core/ItemAmount.h"
#include "core/ParticlePool.h"
#include "economy/UnlockResource.h"
#include "platform/base/AnimationCurve.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "platform/scene/Transform.h"

namespace clinic {

class Collider;
class Container;
class ItemType;

// The payment zone of an area. The player stands in it and lifts the finger; then the
// price is drawn from the player's stores step by step, each step sending a visual from the
// player to the zone, until everything is paid. The amount per kind and step follows
// vpcCurve over the step index, so long payments speed up. Payment stops when the finger
// touches again, when the player leaves and when the zone is disabled; what was paid stays
// paid.
//
// As an item container it shows the amounts still to pay, in the order of the price.
class ResourceCollector : public ComponentOf<ResourceCollector>, public IItemContainer {
 public:
  using BuyCallback = std::function<void()>;

  ResourceCollector() = default;

  // Authored.
  float cashSpawnRate = 0.05f;  // seconds between payment steps
  float collectRadius = 0.8f;   // paid visuals land this far around collectPoint
  Ref<Transform> collectPoint;  // the zone's own node when absent
  Ref<ParticlePool> dropPS;     // burst where a paid visual lands (optional)
  // Amount per kind for step 0, 1, 2, ... (truncated toward zero).
  AnimationCurve vpcCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  // Payments come from here when set (the player's currency); otherwise from the carrier.
  Inventory* customInventory = nullptr;

  // Raised at the start of every payment step after the first.
  Event<> ItemDropEvent;
  // Called once everything is paid.
  Runtime<BuyCallback> BuyCallBack;

  // Sets the price anew: the remaining amount of each kind, in order. A kind listed twice
  // keeps its first line; lines without a kind are left out and counts below 0 read as 0.
  // Nothing at all to collect is a content error.
  void Initiate(const std::vector<UnlockResource>& resources, BuyCallback callback);
  void Initiate(ItemType* type, int count, BuyCallback callback);
  bool initiated() const { return initiated_; }

  // The store holds at least the remaining amount of every kind (customInventory only).
  bool CanAfford() const;
  int LeftAmount(const ItemType* type) const;
  // The sum of the remaining amounts.
  long long LeftTotal() const;

  // Bound to the carrier's DepleteEvent: true (finger lifted) starts paying, false stops.
  void StartDepletion(bool start);
  bool depleting() const { return IsRunning(currentDepletion_); }
  // Everything is paid: lets the carrier go, stops paying, tells the buyer, closes the
  // display.
  virtual void Finished();

  // The carrier standing in the zone, if any.
  Container* currentContainer() const;

  // IItemContainer: the amounts still to pay.
  const std::vector<ItemAmount>& ContainerItems() const override { return requiredResources_; }
  Event<ItemType*, int>& InventoryUpdateEvent() override { return inventoryUpdateEvent_; }
  Event<>& ItemRefreshEvent() override { return itemRefreshEvent_; }
  Event<>& ContainerCollapseEvent() override { return containerCollapseEvent_; }

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine Deplete();
  ItemAmount* Find(const ItemType* type);
  const ItemAmount* Find(const ItemType* type) const;
  bool AllPaid() const;
  void Release();
  void SendVisual(ItemType* type, const Container& from);
  int StepAmount(int step) const;

  Runtime<std::vector<ItemAmount>> requiredResources_;
  Runtime<Ref<Container>> currentContainer_;
  ListenId carrierListen_;
  // The carrier's colliders inside the zone: it leaves when the last one does.
  Runtime<std::vector<Ref<Collider>>> inside_;
  Runtime<RoutineHandle> currentDepletion_;
  Runtime<bool> initiated_ = false;
  Runtime<bool> finished_ = false;
  Event<ItemType*, int> inventoryUpdateEvent_;
  Event<> itemRefreshEvent_;
  Event<> containerCollapseEvent_;
};

}  // namespace clinic
