/*
 * Stores a line's points and answers reads with bounds checks, turning local points into world
 * space through the node's transform when asked.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void LineRenderer::SetPositionCount(int count) {
  // Clamped before the cast, since a negative count would become a huge size.
  positions_.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index >= 0 && static_cast<size_t>(index) < positions_.size()) positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= positions_.size()) return glm::vec3(0.0f);
  return positions_[static_cast<size_t>(index)];
}

glm::vec3 LineRenderer::GetWorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace clinic
