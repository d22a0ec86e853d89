#pragma once

#include "platform/scene/Ref.h"
#include "ui/InventorySlot.h"

namespace clinic {

class GameObject;
class Image;
class Text;

// A slot drawn with interface widgets: the kind's icon, its number, and a check mark
// that replaces the number when a checkable slot reaches zero.
class InventorySlot_UI : public ComponentOf<InventorySlot_UI, InventorySlot> {
 public:
  // Authored.
  Ref<Image> icon_img;
  Ref<Text> num_txt;
  Ref<GameObject> check_go;

  // The centre of the icon on the screen.
  glm::vec3 CollectPos() const override;
  void Check() override;

 protected:
  void ShowType(ItemType* type) override;
  void ShowNum(int shown) override;
};

}  // namespace clinic
