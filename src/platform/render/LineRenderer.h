#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnabledSet.h"
#include "platform/animation/IColorTarget.h"

namespace clinic {

// A line through a list of points (a path hint on the floor, a tether). Headless it holds
// the points and the look; a renderer later draws it while the component is enabled on an
// active object. Points are world positions with `useWorldSpace`, else local to the node.
class LineRenderer : public ComponentOf<LineRenderer>, public IColorTarget {
 public:
  // Every enabled LineRenderer on an active object (drawing).
  static const std::vector<LineRenderer*>& All() { return EnabledSet<LineRenderer>::All(); }
  void OnEnable() override { EnabledSet<LineRenderer>::Add(this); }
  void OnDisable() override { EnabledSet<LineRenderer>::Remove(this); }

  // Authored.
  bool useWorldSpace = true;
  float width = 0.1f;
  glm::vec4 color{1.0f};

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at (0, 0, 0), or drops the last ones; negative counts as 0.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (set) or read (0, 0, 0) (get).
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  // Replaces every point.
  void SetPositions(const std::vector<glm::vec3>& positions) { positions_ = positions; }
  // A point in world space, whichever space the line is authored in.
  glm::vec3 GetWorldPosition(int index) const;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& c) override { color = c; }

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace clinic
