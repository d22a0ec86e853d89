/*
 * Keeps a pile's label current: Start sets the icon once and registers for takings, arrivals and
 * capacity changes, and Refresh rebuilds the whole text from the pile each time.
 */
#include "production/ItemHoarder_UI.h"

#include <string>

#include "core/ItemType.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "production/ItemHoarder.h"

namespace clinic {

void ItemHoarder_UI::Start() {
  ItemHoarder* pile = targetHoarder.get();
  if (!pile) {
    gameObject().SetActive(false);
    return;
  }
  if (Image* image = icon.get(); image && pile->type) image->sprite = Ref<const Sprite>(pile->type->Icon);
  Listen(pile->ItemUseEvent, &ItemHoarder_UI::Refresh);
  Listen(pile->ItemAddEvent, &ItemHoarder_UI::Refresh);
  // An upgrade of a shared capacity shows at once, not only at the next item.
  pile->capacity.AddForUpdate(*this, &ItemHoarder_UI::OnCapacityChanged);
  Refresh();
}

void ItemHoarder_UI::OnCapacityChanged(int /*value*/) { Refresh(); }

void ItemHoarder_UI::Refresh() {
  const ItemHoarder* pile = targetHoarder.get();
  Text* label = capacity_txt.get();
  if (!pile || !label) return;
  // ItemCount includes items still flying, but it is the arrival that triggers a refresh: with 3
  // held and 2 more in flight, the first arrival already shows 5.
  label->text = std::to_string(pile->ItemCount()) + "/" + std::to_string(pile->Max());
}

}  // namespace clinic
