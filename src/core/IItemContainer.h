#pragma once

#include <vector>

#include "core/ItemAmount.h"
#include "platform/base/Event.h"

namespace clinic {

// What an amount display reads and follows: amounts per item kind, in the order the kinds
// were first touched.
class IItemContainer {
 public:
  virtual ~IItemContainer() = default;
  virtual const std::vector<ItemAmount>& ContainerItems() const = 0;
  // (kind, new amount), after the amount of one kind changed.
  virtual Event<ItemType*, int>& InventoryUpdateEvent() = 0;
  // The whole set of kinds was replaced: a display must rebuild.
  virtual Event<>& ItemRefreshEvent() = 0;
  // A display of this container should close.
  virtual Event<>& ContainerCollapseEvent() = 0;
};

}  // namespace clinic
