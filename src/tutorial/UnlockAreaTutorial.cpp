#include "tutorial/UnlockAreaTutorial.h"

#include "camera/CameraFocusManager.h"
#include "core/Inventory.h"
#include "economy/ResourceCollector.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"
#include "services/Analytics.h"

namespace clinic {

void UnlockAreaTutorial::Awake() {
  if (!targetArea) ContentError::Report(gameObject().name(), "an area step without its area");
}

glm::vec3 UnlockAreaTutorial::BasePoint() const {
  const UnlockableArea* area = targetArea.get();
  return area ? area->transform().position() : glm::vec3(0.0f);
}

void UnlockAreaTutorial::Prepare() {
  if (UnlockableArea* area = targetArea.get()) area->SetLock(true);
}

void UnlockAreaTutorial::Targeted() {
  UnlockableArea* area = targetArea.get();
  if (!area) return;
  // Bought already (listed a second time, or bought before the step was saved as done):
  // the lesson is over, and the purchase was counted when it happened.
  if (area->state() == UnlockAreaState::Finished) {
    bought = true;
    RaiseStart();
    RaiseProgress();
    RaiseComplete();
    return;
  }
  Invoke("SetFocus", kFocusDelay);
  area->SetLock(false);
  StopListening(finishListen_);
  finishListen_ = Listen(area->finishEvent, &UnlockAreaTutorial::OnFinish);
  Invoke("Check", kCheckDelay);
  StopListening(inventoryListen_);
  if (ResourceCollector* zone = area->collectArea(); zone && zone->customInventory) {
    inventoryListen_ = Listen(zone->customInventory->InventoryUpdateEvent(), &UnlockAreaTutorial::CheckInventory);
  }
}

void UnlockAreaTutorial::SetFocus() {
  CameraFocusManager::SetTemporaryFocus(BasePoint(), nullptr, true, 2.0f, 0.2f, glm::vec3(0.0f), 2.5f);
}

void UnlockAreaTutorial::CheckInventory(ItemType*, int) {
  if (!current() || started()) return;
  const UnlockableArea* area = targetArea.get();
  const ResourceCollector* zone = area ? area->collectArea() : nullptr;
  if (!zone || !zone->CanAfford()) return;
  RaiseStart();
  PointerActivation(true);
  StopListening(inventoryListen_);
}

void UnlockAreaTutorial::OnFinish() {
  const int level = SavedCount::Read(progressionKey, 0).value_or(0);
  Analytics::DesignEvent("LevelProgression:World1:" + std::to_string(level) + "_" + eventName);
  Prefs::SetInt(progressionKey, level + 1);
  StopListening(finishListen_);
  StopListening(inventoryListen_);
  bought = true;
  // Paid in parts without ever holding the whole price at once, the area is bought before
  // the step could start: it starts now, so the tutorial goes on.
  RaiseProgress();
  RaiseComplete();
}

}  // namespace clinic
