/*
 * Shows the scenery a level has reached, once at start and again at each change of the level.
 */
#include "economy/VisualUpgrade.h"

namespace clinic {

void VisualUpgrade::Start() {
  if (!level) return;
  Refresh(level->Value());
  Listen(level->ValueChangeEvent, &VisualUpgrade::Refresh);
}

void VisualUpgrade::Refresh(int value) {
  for (int i = 0; i < static_cast<int>(upgradeObjects.size()); ++i) {
    // At value 2, entries 0 to 2 show and entry 3 hides.
    if (GameObject* o = upgradeObjects[i].get()) o->SetActive(value >= i);
  }
}

}  // namespace clinic
