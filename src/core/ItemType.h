#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Ref.h"
#include "platform/scene/ScriptableObject.h"
#include "platform/render/Sprite.h"

namespace clinic {

class ItemTransfer;

// A kind of countable thing: a product, a material, a currency, trash.
class ItemType : public AssetOf<ItemType> {
 public:
  std::string Name;                // unique; the tail of the kind's store keys
  const Sprite* Icon = nullptr;    // shown by the HUD and tutorial prompts
  Ref<ItemTransfer> Drop;          // template of one item's 3-D visual
  int Price = 0;                   // money paid for one item
  bool TakeSpace = true;           // counts against an inventory's capacity

  // Reads the amount stored under prefix + Name. False when there is none, and when a
  // space-taking kind has 0 stored (so its default amount applies again). A damaged entry
  // (text, negative, past the int range) reads as 0 stored and is rewritten as 0.
  bool Load(std::string_view prefix, int& count) const;
  void Save(std::string_view prefix, int count) const;

  std::string KeyFor(std::string_view prefix) const;
};

}  // namespace clinic
