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
  pile->ItemUseEvent.Add(this, &ItemHoarder_UI::Refresh);
  pile->ItemAddEvent.Add(this, &ItemHoarder_UI::Refresh);
  // An upgrade of a shared capacity shows at once, not only at the next item.
  followed_ = pile->capacity;
  followed_.AddForUpdate(this, &ItemHoarder_UI::OnCapacityChanged);
  subscribed_ = targetHoarder;
  Refresh();
}

void ItemHoarder_UI::OnDestroy() {
  if (ItemHoarder* pile = subscribed_.get()) {
    pile->ItemUseEvent.Remove(this, &ItemHoarder_UI::Refresh);
    pile->ItemAddEvent.Remove(this, &ItemHoarder_UI::Refresh);
  }
  followed_.RemoveFromUpdate(this, &ItemHoarder_UI::OnCapacityChanged);
  followed_ = {};
  subscribed_.Reset();
}

void ItemHoarder_UI::OnCapacityChanged(int /*value*/) { Refresh(); }

void ItemHoarder_UI::Refresh() {
  const ItemHoarder* pile = targetHoarder.get();
  Text* label = capacity_txt.get();
  if (!pile || !label) return;
  label->text = std::to_string(pile->ItemCount()) + "/" + std::to_string(pile->Max());
}

}  // namespace clinic
