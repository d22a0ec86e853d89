/*
 * Keeps focuses in a list whose last live entry is the one chased. FocusSet appends an entry and
 * starts a routine that removes it by id when its time is up, while LateUpdate first drops entries
 * whose node is gone and then moves toward the chased node.
 */
#include "camera/CameraManager.h"

#include <algorithm>

#include <glm/common.hpp>

namespace clinic {

void CameraManager::FocusSet(Transform* targetTransform, float duration) {
  if (!targetTransform) return;
  // The id tells apart two focuses on the same node, so the first to expire leaves the other in
  // place.
  const uint32_t id = ++nextId_;
  targetList_.push_back(Focus{Ref<Transform>(targetTransform), id});
  if (isActiveAndEnabled()) StartRoutine(Expire(id, duration));
}

Routine CameraManager::Expire(uint32_t id, float duration) {
  co_await WaitSeconds{duration};
  std::erase_if(static_cast<std::vector<Focus>&>(targetList_), [id](const Focus& f) { return f.id == id; });
}

size_t CameraManager::focusCount() const {
  return static_cast<size_t>(std::count_if(targetList_.begin(), targetList_.end(), [](const Focus& f) { return static_cast<bool>(f.node); }));
}

Transform* CameraManager::Chased() const {
  for (auto it = targetList_.rbegin(); it != targetList_.rend(); ++it) {
    if (Transform* t = it->node.get()) return t;
  }
  // Returning the own node stands for an empty stack; LateUpdate compares against it and stays
  // put.
  return const_cast<Transform*>(&transform());
}

void CameraManager::LateUpdate() {
  std::erase_if(static_cast<std::vector<Focus>&>(targetList_), [](const Focus& f) { return !f.node; });
  const Transform* chased = Chased();
  if (chased == &transform()) return;
  const float k = std::clamp(chaseLerpSpeed, 0.0f, 1.0f);
  // The step is a share of the remaining way per frame: at 0.1, a node 10 units off is approached
  // by 1, then by 0.9.
  transform().SetPosition(glm::mix(transform().position(), chased->position(), k));
}

}  // namespace clinic
