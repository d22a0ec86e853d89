#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace clinic {

// Random ordering and sampling of any range (vector, array, view ...). All draws come from
// the game's Random at the moment of the call, so a seed fixes the result.
class EnumerableExtension {
 public:
  // A uniformly random permutation of the elements. Each element gets a fresh random 128-bit
  // identifier (two draws, taken in element order) and the elements are ordered by it; ties
  // keep their original order.
  template <std::ranges::input_range R>
  static std::vector<std::ranges::range_value_t<R>> Shuffle(R&& range) {
    using T = std::ranges::range_value_t<R>;
    struct Keyed {
      uint64_t high;
      uint64_t low;
      T value;
    };
    std::vector<Keyed> keyed;
    if constexpr (std::ranges::sized_range<R>) keyed.reserve(std::ranges::size(range));
    for (auto&& element : range) {
      const uint64_t high = Random::NextU64();
      const uint64_t low = Random::NextU64();
      keyed.push_back(Keyed{high, low, static_cast<T>(element)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    std::vector<T> result;
    result.reserve(keyed.size());
    for (Keyed& k : keyed) result.push_back(std::move(k.value));
    return result;
  }

  // The first `count` elements of a Shuffle (all of them when the range is shorter; none
  // for count <= 0). The whole range is shuffled, so the draws do not depend on count.
  template <std::ranges::input_range R>
  static std::vector<std::ranges::range_value_t<R>> PickRandom(R&& range, int count) {
    auto shuffled = Shuffle(std::forward<R>(range));
    const size_t keep = count <= 0 ? 0 : std::min(shuffled.size(), static_cast<size_t>(count));
    shuffled.resize(keep);
    return shuffled;
  }

  // One uniformly chosen element: the single element of PickRandom(range, 1).
  // Precondition: the range is not empty. Debug builds assert; release builds return a
  // value-initialised element (or abort when the type has no default value).
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> PickRandom(R&& range) {
    using T = std::ranges::range_value_t<R>;
    auto picked = PickRandom(std::forward<R>(range), 1);
    assert(!picked.empty() && "PickRandom needs a non-empty range");
    if (picked.empty()) {
      if constexpr (std::is_default_constructible_v<T>) {
        return T{};
      } else {
        std::abort();
      }
    }
    return std::move(picked.front());
  }
};

}  // namespace clinic
