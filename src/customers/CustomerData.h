#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/ScriptableObject.h"

namespace clinic {

class ScriptableInt;

// How many customers the clinic takes in and how much they want, by customer level. The
// waiting-room areas raise the level as they are bought; a level past the end of a table
// reads its last entry.
class CustomerData : public AssetOf<CustomerData> {
 public:
  // Most items a customer takes from one shelf.
  static constexpr int MAXFOODPERSHELF = 6;
  // Fewest items a customer takes from one shelf, and fewest it wants in all.
  static constexpr int MINFOODPICK = 2;

  std::vector<int> maxCustomerCountData;
  std::vector<int> customerMaxFoodData;
  std::vector<int> benchFireTrggerCountData;  // kept with the others; nothing reads it
  ScriptableInt* level = nullptr;             // none reads as level 0

  int maxCustomerCount() const { return Entry(maxCustomerCountData); }
  int CustomerRequiredFood() const { return Entry(customerMaxFoodData); }

  // Reports an empty table read by the game, naming `user`; true when both tables hold an
  // entry.
  bool Check(std::string_view user) const;

 private:
  int Entry(const std::vector<int>& table) const;
};

}  // namespace clinic
