#pragma once

namespace clinic {

class ItemType;

// A starting amount of one item kind.
struct DefaultValue {
  ItemType* type = nullptr;
  int value = 0;
};

}  // namespace clinic
