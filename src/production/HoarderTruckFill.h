#pragma once

#include <glm/vec3.hpp>

#include "core/ScriptableProperty.h"
#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class Animation;
class ItemHoarder;
class ItemType;

// A delivery truck: it drives in loaded, unloads its load item by item into the main pile,
// drives away once empty and comes back loaded `truckDuration` seconds later. While the
// main pile is full it waits with the rest of its load; each item taken from the pile
// starts the unloading again 0.6 s later.
//
// Layout: this node or one below it holds the main pile (the first pile found, depth
// first, this node first, so it must come before the load pile); `truck` is the clip
// player on the truck's node, with the clips "Truck_Come" (its event "OnTruckReach" at the
// end, when the truck stops) and "Truck_Go"; `truckBack` is the load pile riding on the
// truck. The truck's node gets a TruckReach that hands the arrival on to this fill.
class HoarderTruckFill : public ComponentOf<HoarderTruckFill>, public IUnlockable {
 public:
  // Authored.
  bool fillAtStart = true;
  ScriptableProperty<float> truckDuration = ScriptableProperty<float>::Constant(18.0f);
  float dropRate = 0.2f;
  Ref<Animation> truck;
  Ref<ItemHoarder> truckBack;

  // The main pile, found at creation.
  Ref<ItemHoarder> hoarder;

  // Seconds from arrival (or an item taken) to unloading, and from the last item moved to
  // driving away. The truck is moved this far forward while a lock holds it back.
  static constexpr float kUnloadDelay = 0.6f;
  static constexpr float kLeaveDelay = 1.0f;
  static constexpr float kLockDistance = 30.0f;

  // The main pile's kind.
  ItemType* type() const;
  bool locked() const { return locked_; }
  bool initiated() const { return initiated_; }
  // Parked at the pile: arrived and not yet sent away.
  bool parked() const { return static_cast<bool>(listening_); }
  bool unloading() const { return IsRunning(currentDrop_); }

  // Joins the workers' registry through the main pile, then (unless locked) fills the main
  // pile when `fillAtStart` and brings the truck. Once only.
  void Initiate();
  // Holds the truck away (moved out of the scene) or lets it come again 0.6 s later.
  void Lock(bool locked);

  // The cycle's steps, called by name.
  void Bring();
  void OnTruckReach();
  void Unload();
  void Send();

  // IUnlockable
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Initiate(); }

  void Awake() override;

  static void DeclareMethods(MethodTable& m);

  // Authors "Truck_Come" and "Truck_Go" on the truck's clip player, whose node is the
  // truck: it comes `driveDistance` along its forward to `parkedLocal` (a local position
  // of the truck's node) in `seconds`, calls "OnTruckReach" there, and leaves the same
  // distance on forward. The truck is put at the end of its way out, out of sight until it
  // is first brought.
  static void AuthorTruckClips(Animation& truck, glm::vec3 parkedLocal, float driveDistance, float seconds);

 private:
  // Fills the pile to its capacity with new visuals of its kind, placed without flight;
  // re-parented to the pile's node when they ride on it.
  void FillPile(ItemHoarder& pile, bool reparent);
  void OnMainPileUsed();
  void LeavePile();
  Routine Unloading();

  Runtime<RoutineHandle> currentDrop_;
  Runtime<Ref<ItemHoarder>> listening_;
  ListenId pileListen_;
  Runtime<bool> locked_ = false;
  Runtime<bool> initiated_ = false;
};

// On the truck's node: the truck's clips call their events there, and this passes the
// arrival on to the fill.
class TruckReach : public ComponentOf<TruckReach> {
 public:
  Ref<HoarderTruckFill> fill;

  void OnTruckReach();
  static void DeclareMethods(MethodTable& m) { m.Add<&TruckReach::OnTruckReach>("OnTruckReach"); }
};

}  // namespace clinic
