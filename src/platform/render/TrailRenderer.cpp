/*
 * Records a node's path in a ring of timed points. LateUpdate first drops expired points from the
 * head, then may add the current position at the tail through Push, so the ring stays in time
 * order.
 */
#include "platform/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {

glm::vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= points_.count) return glm::vec3(0.0f);
  return points_.At(static_cast<size_t>(index)).position;
}

void TrailRenderer::Clear() {
  points_.head = 0;
  points_.count = 0;
}

void TrailRenderer::Push(const Point& p) {
  Ring& r = points_;
  if (r.count == r.slots.size()) {  // full: grow, laying the points out oldest first
    std::vector<Point> grown;
    grown.reserve(r.slots.empty() ? 16 : r.slots.size() * 2);
    for (size_t i = 0; i < r.count; ++i) grown.push_back(r.At(i));
    // Indices wrap at slots.size(), so the spare capacity must become real slots before it can be
    // used.
    grown.resize(grown.capacity(), Point{});
    r.slots.swap(grown);
    r.head = 0;
  }
  r.slots[(r.head + r.count) % r.slots.size()] = p;
  ++r.count;
}

void TrailRenderer::LateUpdate() {
  const double now = Time::timeAsDouble();
  Ring& r = points_;
  // The oldest point sits at the head, so the loop can end at the first one still young enough.
  while (r.count > 0 && now - r.At(0).time > static_cast<double>(time)) {
    r.head = (r.head + 1) % r.slots.size();
    --r.count;
  }
  if (!emitting) return;
  const glm::vec3 at = transform().position();
  if (r.count > 0 && glm::distance(r.At(r.count - 1).position, at) < minVertexDistance) return;
  Push(Point{at, now});
}

}  // namespace clinic
