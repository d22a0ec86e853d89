#pragma once

namespace clinic {

// One candidate of a WeightedList and its current weight.
template <class T>
struct ChanceItem {
  T value;
  float currentChance;
};

}  // namespace clinic
