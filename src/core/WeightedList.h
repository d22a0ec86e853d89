#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/ChanceItem.h"
#include "platform/base/Random.h"

namespace clinic {

// Picks one of several candidates at random, with weights that adapt so choices spread out:
// a picked candidate gives half of its weight away, shared equally by all the others. The
// customer guide sends customers to shelves this way, and factories add their shelves here.
//
// T is the candidate type (copyable and comparable with ==; the game uses weak object
// references). The same value may be added twice and then has two entries. A value taken out
// with RemoveItem is parked in StoredItems with its weight and is never added again.
template <class T>
class WeightedList {
 public:
  // The share of a picked candidate's weight that it gives away.
  static constexpr float chanceMultiplier = 0.5f;
  // Weight of a newly added candidate.
  static constexpr float BaseChance = 10.0f;

  WeightedList() = default;

  // Appends a new candidate with BaseChance, unless this value was removed earlier.
  void AddItem(const T& value) {
    for (const ChanceItem<T>& stored : StoredItems) {
      if (stored.value == value) return;
    }
    items.push_back(ChanceItem<T>{value, BaseChance});
  }

  // Moves the first entry with this value, with its weight, to StoredItems.
  void RemoveItem(const T& value) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (it->value == value) {
        StoredItems.push_back(*it);
        items.erase(it);
        return;
      }
    }
  }

  // Picks a candidate whose value is not in `exception` (any candidate when it is null),
  // with probability proportional to its weight, and lowers the winner's weight. Returns
  // none only when no candidate is eligible; then no weight changes. Each call draws one
  // number from Random.
  std::optional<T> GetItem(const std::vector<T>* exception = nullptr) {
    float total = 0.0f;
    for (const ChanceItem<T>& item : items) {
      if (Eligible(item, exception)) total += item.currentChance;
    }
    const float r = Random::Value01Exclusive() * total;  // in [0, total)
    float s = 0.0f;
    int lastEligible = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!Eligible(items[i], exception)) continue;
      lastEligible = static_cast<int>(i);
      if (r - s < items[i].currentChance) return Pick(lastEligible);
      s += items[i].currentChance;
    }
    // Float rounding can leave r at or just past the running sum; the draw then belongs to
    // the last eligible candidate.
    if (lastEligible >= 0) return Pick(lastEligible);
    return std::nullopt;
  }

  // The candidate at `index` gives chanceMultiplier of its weight to the others (excluded
  // ones included), shared equally; the total stays the same. Does nothing with fewer than
  // two candidates or an index out of range.
  void DecreaseChance(int index) {
    const int count = Count();
    if (count < 2 || index < 0 || index >= count) return;
    const float loss = items[index].currentChance * chanceMultiplier;
    const float gain = loss / static_cast<float>(count - 1);
    items[index].currentChance -= loss;
    for (int i = 0; i < count; ++i) {
      if (i != index) items[i].currentChance += gain;
    }
  }

  // Number of live candidates.
  int Count() const { return static_cast<int>(items.size()); }

  // The live candidates, in order of addition.
  std::vector<ChanceItem<T>> items;
  // Candidates taken out by RemoveItem, with their weights at that time.
  std::vector<ChanceItem<T>> StoredItems;

 private:
  static bool Eligible(const ChanceItem<T>& item, const std::vector<T>* exception) {
    return exception == nullptr ||
           std::find(exception->begin(), exception->end(), item.value) == exception->end();
  }

  std::optional<T> Pick(int index) {
    DecreaseChance(index);
    return items[index].value;
  }
};

}  // namespace clinic
