#pragma once

#include <algorithm>
#include <vector>

namespace clinic {

// The components of one kind that are enabled on active objects, in the order they were
// enabled: what a renderer walks each frame without searching the scene. A component joins
// in its OnEnable and leaves in its OnDisable (which also runs when it is destroyed).
template <class T>
class EnabledSet {
 public:
  static const std::vector<T*>& All() { return Items(); }
  static void Add(T* item) { Items().push_back(item); }
  static void Remove(T* item) {
    auto& items = Items();
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
  }
  static void Clear() { Items().clear(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace clinic
