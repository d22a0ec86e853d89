#pragma once

namespace clinic {

class ItemType;

// One line of a price: so many of one item kind.
struct UnlockResource {
  ItemType* type = nullptr;
  int Count = 0;

  UnlockResource() = default;
  UnlockResource(ItemType* type, int count) : type(type), Count(count) {}
};

}  // namespace clinic
