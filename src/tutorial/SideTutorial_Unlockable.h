#pragma once

#include "core/ScriptableTransform.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Outside the tutorial's own line, leads the player's guide line (playerLine, drawn by the
// player's helper) to this area once the player can pay for it, until it is bought. The
// tutorial's line always wins: while it is shown the side line is cleared. Sits on the
// area's object.
class SideTutorial_Unlockable : public ComponentOf<SideTutorial_Unlockable> {
 public:
  // Authored.
  ScriptableTransform* playerLine = nullptr;

  Runtime<Ref<UnlockableArea>> targetArea;
  Runtime<bool> canAfford = false;

  // The line rule: clear the side line while the tutorial's line is shown (or this object
  // is inactive), lead it here otherwise.
  void OnMainTutLineActive(bool lineAcive);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckInventory(ItemType*, int);
  void BeginLineChecking();
  void OnUnlock();
  static bool MainLineShown();

  Runtime<ListenId> inventoryListen_;
  Runtime<ListenId> lineListen_;
  Runtime<ListenId> finishListen_;
};

}  // namespace clinic
