#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class NavMeshWorld;

// Marks a piece of the level for the nav-mesh the characters walk on. The mesh is baked
// from every enabled source when the scene starts (see NavMeshWorld); moving or changing a
// source afterwards changes nothing until the next NavMeshWorld::Rebuild.
//
// Kinds:
// - Walkable: a box (or, with size.y == 0, a flat area) whose top face is floor. Floors,
//   raised platforms a character can step onto, ramps (tilted boxes are not supported: the
//   placement below keeps only the turn about y).
// - Obstacle: a box or upright cylinder volume cut out of whatever floor lies under it,
//   e.g. where a shelf, a desk or a plant pot stands. Characters keep their bake radius
//   away from it. An obstacle also blocks floor a character could only reach by putting its
//   head inside the volume (floor up to the bake height below it).
//
// Placement: the node's world position, plus `center` turned with the node; of the node's
// rotation only the turn about y is used (tilts are ignored). The node's scale multiplies
// the size (the largest of its x and z scales multiplies a cylinder's radius).
class NavMeshSource : public ComponentOf<NavMeshSource> {
 public:
  enum class Kind : uint8_t { Walkable, Obstacle };
  enum class Shape : uint8_t { Box, Cylinder };

  Kind kind = Kind::Walkable;
  Shape shape = Shape::Box;
  glm::vec3 center{0.0f};             // local offset of the shape's centre from the node
  glm::vec3 size{1.0f, 0.0f, 1.0f};   // box: full extents; size.y == 0 is a flat area
  float radius = 0.5f;                // cylinder: radius; its height is size.y

  void OnEnable() override;
  void OnDisable() override;

  // ---- World-space geometry, read by the nav-mesh baker. ----

  // The shape's centre in the world and the turn about y (degrees, positive clockwise
  // seen from above, as Maths uses it).
  glm::vec3 WorldCenter() const;
  float WorldYaw() const;
  // Full extents after the node's scale (x, y, z along the turned axes).
  glm::vec3 WorldSize() const;
  float WorldRadius() const;

  // Appends the solid's triangles (outward facing; floors face up) to a vertex list
  // (x, y, z floats) and an index list. A flat area adds its two upward triangles only.
  void AppendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const;

  // The footprint seen from above as a convex polygon (x, z of the returned points; y is
  // the bottom) and the bottom and top heights of the volume. Cylinders come as a 16-gon
  // around the circle (its corners lie on the circle's outside, so the cut covers it).
  void Footprint(std::vector<glm::vec3>& polygon, float& bottom, float& top) const;

  // Point inside the footprint (seen from above), for tests and tools.
  bool FootprintContains(const glm::vec3& point, float margin = 0.0f) const;

 private:
  struct Registration {
    NavMeshWorld* world = nullptr;
  };
  Runtime<Registration> registration_;  // a copy registers on its own
};

}  // namespace clinic
