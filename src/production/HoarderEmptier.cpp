#include "production/HoarderEmptier.h"

#include "platform/scene/GameObject.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"

namespace clinic {

void HoarderEmptier::Awake() {
  hoarder = Ref<ItemHoarder>(GetComponent<ItemHoarder>());
  if (!hoarder) SetEnabled(false);
}

bool HoarderEmptier::Accepts(const Container& carrier) const { return !playerOnly || carrier.IsPickupAllowed; }

bool HoarderEmptier::Transfer(Container& carrier) {
  ItemHoarder* pile = hoarder.get();
  if (!pile || !pile->hasItem(1) || !carrier.CanPick(pile->type)) return false;
  ItemTransfer* item = pile->UseItem();
  if (!item) return false;
  // The carrier had room a moment ago; should it refuse after all, the item goes back
  // onto the pile where it lay.
  if (!carrier.PickItem(*item, pile->type) && !pile->AddItem(*item, false)) item->gameObject().SetActive(false);
  return true;
}

}  // namespace clinic
