#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnabledSet.h"
#include "platform/scene/Runtime.h"
#include "platform/animation/IColorTarget.h"

namespace clinic {

// A trail left behind a moving node (a thrown coin, a running courier). Headless it records
// the recent world positions of its node, which a renderer later draws as a ribbon.
//
// Each LateUpdate while `emitting`, the node's world position is recorded when it moved at
// least `minVertexDistance` from the last recorded point (the first point always is). Points
// older than `time` seconds of game time are dropped every frame, emitting or not. The points
// live in a ring buffer that grows only while the trail is still getting longer; once warmed
// up it allocates nothing. A copy (instantiation) starts with an empty trail.
class TrailRenderer : public ComponentOf<TrailRenderer>, public IColorTarget {
 public:
  // Every enabled TrailRenderer on an active object (drawing).
  static const std::vector<TrailRenderer*>& All() { return EnabledSet<TrailRenderer>::All(); }
  void OnEnable() override { EnabledSet<TrailRenderer>::Add(this); }
  void OnDisable() override { EnabledSet<TrailRenderer>::Remove(this); }

  // Authored.
  bool emitting = true;
  float time = 0.5f;               // seconds a point stays on the trail
  float minVertexDistance = 0.1f;  // metres between recorded points
  float width = 0.2f;
  glm::vec4 color{1.0f};

  void LateUpdate() override;

  // Forgets every recorded point.
  void Clear();

  // The recorded points, oldest first.
  int positionCount() const { return static_cast<int>(points_.count); }
  glm::vec3 GetPosition(int index) const;  // (0, 0, 0) out of range

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& c) override { color = c; }

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  struct Ring {
    std::vector<Point> slots;
    size_t head = 0;  // oldest
    size_t count = 0;
    const Point& At(size_t i) const { return slots[(head + i) % slots.size()]; }
  };
  void Push(const Point& p);

  Runtime<Ring> points_;  // a copy starts empty
};

}  // namespace clinic
