#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ScriptableObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

// A shared list of scene nodes, in order of addition; duplicates allowed.
class ScriptableTransformList : public AssetOf<ScriptableTransformList> {
 public:
  std::vector<Ref<Transform>> Values;
  Event<Transform*> OnValueAdd;
  Event<Transform*> OnValueRemoved;

  void Add(Transform* node) {
    Values.push_back(Ref<Transform>(node));
    OnValueAdd.Invoke(node);
  }

  // Removes the first occurrence; a node that is not listed raises nothing.
  void Remove(Transform* node) {
    auto it = std::find(Values.begin(), Values.end(), Ref<Transform>(node));
    if (it == Values.end()) return;
    Values.erase(it);
    OnValueRemoved.Invoke(node);
  }
};

}  // namespace clinic
