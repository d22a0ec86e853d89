/*
 * Draws a slot through three optional widgets, each skipped when its reference is empty. The base
 * class's SetType leads to ShowType, and its SetNum, Hold and Release to ShowNum. Check has to
 * follow SetNum, since ShowNum would write a number over the text it clears.
 */
#include "ui/InventorySlot_UI.h"

#include <string>

#include "core/ItemType.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

glm::vec3 InventorySlot_UI::CollectPos() const {
  const Image* icon = icon_img.get();
  const RectTransform* rect = icon ? icon->rectTransform() : GetComponent<RectTransform>();
  if (!rect) return glm::vec3(0.0f);
  const glm::vec2 c = rect->screenRect().center();
  return {c.x, c.y, 0.0f};
}

void InventorySlot_UI::ShowType(ItemType* type) {
  if (Image* icon = icon_img.get(); icon && type) icon->sprite = Ref<const Sprite>(type->Icon);
  if (GameObject* check = check_go.get()) check->SetActive(false);
}

void InventorySlot_UI::ShowNum(int shown) {
  if (Text* t = num_txt.get()) t->text = std::to_string(shown);
  // Num() decides, not `shown`: a new amount of 5 that is wholly held back shows 0 but still
  // removes the check mark.
  if (GameObject* check = check_go.get(); check && check->activeSelf() && Num() > 0) check->SetActive(false);
}

void InventorySlot_UI::Check() {
  if (Text* t = num_txt.get()) t->text.clear();
  if (GameObject* check = check_go.get()) check->SetActive(true);
}

}  // namespace clinic
