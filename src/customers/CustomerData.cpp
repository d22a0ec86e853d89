/*
 * Looks up customer limits for the current level in per-level tables and reports empty ones.
 */
#include "customers/CustomerData.h"

#include <algorithm>

#include "core/ScriptableInt.h"
#include "platform/base/ContentError.h"

namespace clinic {

int CustomerData::Entry(const std::vector<int>& table) const {
  if (table.empty()) return 0;
  const int current = level ? std::max(level->Value(), 0) : 0;
  // A negative level reads entry 0; with three entries, level 5 reads index 2. The empty check
  // above keeps size() - 1 from wrapping around.
  const size_t index = std::min(static_cast<size_t>(current), table.size() - 1);
  return table[index];
}

bool CustomerData::Check(std::string_view user) const {
  bool fine = true;
  if (maxCustomerCountData.empty()) {
    ContentError::Report(user, "customer data without a table of customers inside by level");
    fine = false;
  }
  if (customerMaxFoodData.empty()) {
    ContentError::Report(user, "customer data without a table of items wanted by level");
    fine = false;
  }
  return fine;
}

}  // namespace clinic
