#include "production/HoarderFiller.h"

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"

namespace clinic {

void HoarderFiller::Awake() { hoarder = Ref<ItemHoarder>(GetComponent<ItemHoarder>()); }

bool HoarderFiller::Transfer(Container& carrier) {
  ItemHoarder* pile = hoarder.get();
  if (!pile || !pile->HasSpace() || !carrier.inventory() || !carrier.inventory()->Has(pile->type, 1)) return false;
  ItemTransfer* item = carrier.GetItem(pile->type);
  if (!item) return false;
  item->transform().SetParent(nullptr, true);
  // The pile had room a moment ago; should it refuse after all, the visual goes home
  // rather than lying about.
  if (!pile->AddItem(*item, true, 1.0f)) item->gameObject().SetActive(false);
  return true;
}

}  // namespace clinic
