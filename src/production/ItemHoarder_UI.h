#pragma once

#include "core/ScriptableProperty.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Image;
class ItemHoarder;
class Text;

// The counter label of a pile: "3/12" and the kind's icon. Without a pile the label hides.
class ItemHoarder_UI : public ComponentOf<ItemHoarder_UI> {
 public:
  // Authored.
  Ref<ItemHoarder> targetHoarder;
  Ref<Text> capacity_txt;
  Ref<Image> icon;

  // The label reads count/capacity, plain decimals.
  void Refresh();

  void Start() override;

 private:
  void OnCapacityChanged(int value);

};

}  // namespace clinic
