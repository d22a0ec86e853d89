/*
 * Works as a latch: nothing happens until the area's collector can first be paid, at the first
 * frame or on a later inventory change. From then on the guide line is aimed afresh whenever the
 * tutorial manager reports on its own line, and when this object is enabled or disabled. The
 * purchase ends this by dropping the listeners and canAfford.
 */
#include "tutorial/SideTutorial_Unlockable.h"

#include "core/Inventory.h"
#include "economy/ResourceCollector.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "tutorial/TutorialManager.h"

namespace clinic {

void SideTutorial_Unlockable::Awake() {
  targetArea = Ref<UnlockableArea>(GetComponent<UnlockableArea>());
  if (!targetArea.get()) ContentError::Report(gameObject().name(), "a side tutorial off an area's object");
  if (!playerLine) ContentError::Report(gameObject().name(), "a side tutorial without the player's line (playerLine)");
}

bool SideTutorial_Unlockable::MainLineShown() {
  const TutorialManager* manager = TutorialManager::Instance.get();
  return manager && manager->IsPointerActive();
}

void SideTutorial_Unlockable::Start() {
  UnlockableArea* area = targetArea.get();
  ResourceCollector* zone = area ? area->collectArea() : nullptr;
  if (!zone) return;
  if (zone->CanAfford()) {
    BeginLineChecking();
  } else if (zone->customInventory) {
    inventoryListen_ = Listen(zone->customInventory->InventoryUpdateEvent(), &SideTutorial_Unlockable::CheckInventory);
  }
}

void SideTutorial_Unlockable::CheckInventory(ItemType*, int) {
  UnlockableArea* area = targetArea.get();
  ResourceCollector* zone = area ? area->collectArea() : nullptr;
  if (!zone || !zone->CanAfford()) return;
  BeginLineChecking();
  // One-shot: a second pass through BeginLineChecking would subscribe again and overwrite the ids
  // that OnUnlock needs to stop the first pair.
  StopListening(inventoryListen_);
}

void SideTutorial_Unlockable::BeginLineChecking() {
  canAfford = true;
  OnMainTutLineActive(MainLineShown());
  if (TutorialManager* manager = TutorialManager::Instance.get()) {
    lineListen_ = Listen(manager->ArrowActivateEvent, &SideTutorial_Unlockable::OnMainTutLineActive);
  }
  if (UnlockableArea* area = targetArea.get()) {
    finishListen_ = Listen(area->finishEvent, &SideTutorial_Unlockable::OnUnlock);
  }
}

void SideTutorial_Unlockable::OnMainTutLineActive(bool lineAcive) {
  if (!playerLine) return;
  if (lineAcive || !gameObject().activeInHierarchy()) {
    playerLine->SetTransform(nullptr);
  } else {
    playerLine->SetTransform(&transform());
  }
}

void SideTutorial_Unlockable::OnUnlock() {
  StopListening(lineListen_);
  StopListening(finishListen_);
  // Passing true takes the clearing branch whatever the manager shows; with the line listener
  // already stopped, no later event can aim the line back here.
  OnMainTutLineActive(true);
  canAfford = false;  // bought: the line never leads here again
}

void SideTutorial_Unlockable::OnEnable() {
  if (canAfford) OnMainTutLineActive(MainLineShown());
}

void SideTutorial_Unlockable::OnDisable() {
  // The line may lead elsewhere by now, so it is cleared only while its target is still this
  // object.
  if (canAfford && playerLine && playerLine->transform() == &transform()) playerLine->SetTransform(nullptr);
}

}  // namespace clinic
