#pragma once

#include "platform/scene/Ref.h"
#include "production/ItemShelf.h"

namespace clinic {


// One shelf of a customer's shopping plan and how many items to take there.
struct CustomerPickData {
  CustomerPickData() = default;
  CustomerPickData(ItemShelf* shelf, int count) : targetShelf(shelf), count(count) {}

  Ref<ItemShelf> targetShelf;
  int count = 0;
};

}  // namespace clinic
