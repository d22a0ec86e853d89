/*
 * Combines the enabled groups from an object up to its root. The three queries share one upward
 * walk and end it as soon as the answer can no longer change.
 */
#include "platform/interface/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

// Calls fn(group) for every enabled group on `object` and its parents; stops when fn
// returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (group && group->enabled() && !fn(*group)) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // NaN would pass through clamp, so it counts as invisible. Nested alphas of 0.5 and 0.4 give
    // 0.2.
    alpha *= std::isnan(g.alpha) ? 0.0f : std::clamp(g.alpha, 0.0f, 1.0f);
    // Once zero, the product stays zero.
    return alpha > 0.0f;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Plain assignment is enough: the walk goes on only after a true, so the last value read is
    // the combined one.
    result = g.interactable;
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts;
    return result;
  });
  return result;
}

}  // namespace clinic
