#pragma once

namespace clinic {

class ItemType;

// The amount held of one item kind.
struct ItemAmount {
  ItemType* type = nullptr;
  int amount = 0;
};

}  // namespace clinic
