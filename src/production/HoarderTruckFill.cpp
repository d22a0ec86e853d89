/*
 * Drives a delivery cycle through delayed calls by name: Bring loads the truck and plays its way
 * in, OnTruckReach starts listening to the main pile and schedules Unload, the Unloading routine
 * moves the load across, and Send drives off and schedules the next Bring. A set listening_ is
 * what counts as parked, so it must be set on arrival and cleared before the truck leaves. Awake
 * has to find the main pile before Initiate can start anything, and Lock breaks the cycle at
 * whatever step it has reached.
 */
#include "production/HoarderTruckFill.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/ItemType.h"
#include "platform/animation/Animation.h"
#include "platform/base/AnimationCurve.h"
#include "platform/scene/GameObject.h"
#include "platform/base/ContentError.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"

namespace clinic {

void HoarderTruckFill::DeclareMethods(MethodTable& m) {
  m.Add<&HoarderTruckFill::Bring>("Bring");
  m.Add<&HoarderTruckFill::OnTruckReach>("OnTruckReach");
  m.Add<&HoarderTruckFill::Unload>("Unload");
  m.Add<&HoarderTruckFill::Send>("Send");
  m.Add<&HoarderTruckFill::Lock>("Lock");
}

ItemType* HoarderTruckFill::type() const {
  const ItemHoarder* pile = hoarder.get();
  return pile ? pile->type : nullptr;
}

void HoarderTruckFill::Awake() {
  hoarder = Ref<ItemHoarder>(GetComponentInChildren<ItemHoarder>());
  if (!hoarder) {
    SetEnabled(false);
    return;
  }
  // The clip's arrival event reaches the truck's own node; it needs to reach us.
  if (Animation* clips = truck.get(); clips && &clips->gameObject() != &gameObject()) {
    TruckReach* relay = clips->GetComponent<TruckReach>();
    if (!relay) relay = &clips->gameObject().AddComponent<TruckReach>();
    relay->fill = Ref<HoarderTruckFill>(this);
  }
}

void HoarderTruckFill::Unlock(bool unlock) {
  if (unlock) Initiate();
}

void HoarderTruckFill::Initiate() {
  ItemHoarder* pile = hoarder.get();
  if (initiated_ || !enabled() || !pile) return;
  // Set before Bring, which turns back while it is false. A call refused above leaves it false, so
  // a later one can still start.
  initiated_ = true;
  if (!(dropRate > 0.0f)) ContentError::Report(gameObject().name(), "dropRate must be > 0 (seconds an item)");
  if (!(truckDuration.Value() > 0.0f)) {
    ContentError::Report(gameObject().name(), "truckDuration must be > 0 (seconds between two trucks)");
  }
  pile->Initiate();
  if (locked_) return;
  if (fillAtStart) FillPile(*pile, false);
  Bring();
}

void HoarderTruckFill::Lock(bool locked) {
  // The earlier state matters: locking twice must not push the truck another 30 units, and
  // releasing an unlocked one must not bring it again.
  const bool wasLocked = std::exchange(locked_, locked);
  if (locked) {
    if (wasLocked) return;
    // Whatever the truck was doing stops; it waits out of the scene.
    CancelInvoke("Bring");
    CancelInvoke("Unload");
    CancelInvoke("Send");
    StopRoutine(currentDrop_);
    // Ends parked() and keeps later takings from scheduling Unload again.
    LeavePile();
    if (Animation* clips = truck.get()) {
      clips->Stop();
      Transform& t = clips->transform();
      t.SetPosition(t.position() + t.forward() * kLockDistance);
    }
    return;
  }
  // Released: the truck comes again, unless the area was never bought (its purchase
  // brings it then).
  if (wasLocked && initiated_) {
    CancelInvoke("Bring");
    Invoke("Bring", kUnloadDelay);
  }
}

void HoarderTruckFill::FillPile(ItemHoarder& pile, bool reparent) {
  ItemTransfer* drop = pile.type ? pile.type->Drop.get() : nullptr;
  if (!drop) return;
  // Capacity 8 with 5 held gives 3; a capacity below the count gives a negative number and the
  // loop does not run.
  const int missing = pile.Max() - pile.ItemCount();
  for (int i = 0; i < missing; ++i) {
    ItemTransfer* item = drop->Create(transform().position(), glm::vec3(0.0f, 0.0f, 1.0f));
    if (!item) return;
    if (!pile.AddItem(*item, false, 1.0f)) {
      item->gameObject().SetActive(false);
      return;
    }
    // Done after AddItem, which sets the place in the world; without the parent the load would
    // stay behind when the truck drives.
    if (reparent) item->transform().SetParent(&pile.transform(), true);
  }
}

void HoarderTruckFill::Bring() {
  if (locked_ || !initiated_) return;
  if (ItemHoarder* load = truckBack.get()) FillPile(*load, true);
  Animation* clips = truck.get();
  // Without its clip the truck is simply there.
  if (!clips || !clips->Play("Truck_Come")) OnTruckReach();
}

void HoarderTruckFill::OnTruckReach() {
  if (locked_ || !initiated_) return;
  CancelInvoke("Unload");
  Invoke("Unload", kUnloadDelay);
  ItemHoarder* pile = hoarder.get();
  // A second arrival without a departure must not register the handler twice.
  if (pile && !listening_) {
    pileListen_ = Listen(pile->ItemUseEvent, &HoarderTruckFill::OnMainPileUsed);
    listening_ = hoarder;
  }
}

// Each taking restarts the delay: items taken at 0 and 0.4 s lead to unloading at 1.0 s. A routine
// already running is not disturbed.
void HoarderTruckFill::OnMainPileUsed() {
  CancelInvoke("Unload");
  Invoke("Unload", kUnloadDelay);
}

void HoarderTruckFill::LeavePile() {
  StopListening(pileListen_);
  listening_.Reset();
}

void HoarderTruckFill::Unload() {
  if (!IsRunning(currentDrop_)) currentDrop_ = StartRoutine(Unloading());
}

Routine HoarderTruckFill::Unloading() {
  for (;;) {
    // Read anew on each pass, since either pile may be gone after the wait.
    ItemHoarder* pile = hoarder.get();
    ItemHoarder* load = truckBack.get();
    // Only a parked truck unloads; a full pile makes it wait for the next item taken.
    if (!parked() || !pile || !load || !pile->HasSpace()) co_return;
    if (load->hasItem(1)) {
      ItemTransfer* item = load->UseItem();
      if (item) {
        item->transform().SetParent(nullptr, true);
        if (!pile->AddItem(*item, true, 1.0f)) item->gameObject().SetActive(false);
      }
    }
    // Asked again so that the last item is not followed by a dropRate wait: three items at 0.2 s
    // move at about 0, 0.2 and 0.4 s, and Send comes at about 1.4 s.
    if (load->hasItem(1)) {
      co_await WaitSeconds{dropRate};
      continue;
    }
    // Empty: it leaves a moment after its last item.
    LeavePile();
    CancelInvoke("Unload");
    CancelInvoke("Send");
    Invoke("Send", kLeaveDelay);
    co_return;
  }
}

// The pause runs from the start of the drive out, and truckDuration is read each time, so a
// changed value counts from the next departure.
void HoarderTruckFill::Send() {
  if (locked_) return;
  if (Animation* clips = truck.get()) clips->Play("Truck_Go");
  CancelInvoke("Bring");
  Invoke("Bring", truckDuration.Value());
}

void HoarderTruckFill::AuthorTruckClips(Animation& truck, glm::vec3 parkedLocal, float driveDistance, float seconds) {
  // A clip of no length would end without its event.
  seconds = std::max(seconds, 0.05f);
  const glm::vec3 along = truck.transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  // In the space of the truck's parent, like parkedLocal: parked at z 0 and facing +z with a
  // distance of 20, it comes from -20 and leaves to +20.
  const glm::vec3 behind = parkedLocal - along * driveDistance;
  const glm::vec3 ahead = parkedLocal + along * driveDistance;
  constexpr std::array<AnimationClip::Property, 3> kAxes{AnimationClip::Property::PositionX,
                                                         AnimationClip::Property::PositionY,
                                                         AnimationClip::Property::PositionZ};
  AnimationClip come("Truck_Come", seconds, false);
  AnimationClip go("Truck_Go", seconds, false);
  for (int k = 0; k < 3; ++k) {
    come.SetCurve("", kAxes[static_cast<size_t>(k)], AnimationCurve::EaseInOut(0.0f, behind[k], seconds, parkedLocal[k]));
    go.SetCurve("", kAxes[static_cast<size_t>(k)], AnimationCurve::EaseInOut(0.0f, parkedLocal[k], seconds, ahead[k]));
  }
  come.AddEvent(seconds, "OnTruckReach");
  // Authoring again replaces these two clips and keeps the others.
  std::erase_if(truck.clips, [](const AnimationClip& c) { return c.name == "Truck_Come" || c.name == "Truck_Go"; });
  truck.clips.push_back(std::move(come));
  truck.clips.push_back(std::move(go));
  truck.transform().SetLocalPosition(ahead);
}

void TruckReach::OnTruckReach() {
  if (HoarderTruckFill* f = fill.get()) f->OnTruckReach();
}

}  // namespace clinic
