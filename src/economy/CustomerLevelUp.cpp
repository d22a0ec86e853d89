/*
 * Raises the shared customer level by one per purchase, stopping at INT_MAX instead of
 * overflowing.
 */
#include "economy/CustomerLevelUp.h"

#include <climits>

namespace clinic {

void CustomerLevelUp::JustUnlocked() {
  if (!customerLevel) return;
  const int level = customerLevel->Value();
  customerLevel->SetValue(level < INT_MAX ? level + 1 : level);
}

}  // namespace clinic
