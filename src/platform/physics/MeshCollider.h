#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace clinic {

// A fixed triangle mesh (floors, ramps) in its node's space: `vertices` and three
// `indices` a triangle. Triangles with an index past the vertices are left out. Meant
// for scenery: it never becomes part of a body, and two meshes never touch each other.
// Rays hit both faces of a triangle.
//
// The fields are read when the collider joins the world; to change the triangles of an
// enabled collider use SetMesh (which applies them at once).
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;

  void SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices);

  ColliderShape Describe() const override;

 private:
  uint32_t revision_ = 0;
};

}  // namespace clinic
