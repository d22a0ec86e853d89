/*
 * Replaces a mesh's triangles and raises the revision carried in its described shape, which is how
 * the physics world knows to rebuild its copy.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

namespace clinic {

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  ++revision_;
  Refresh();
}

ColliderShape MeshCollider::Describe() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.meshRevision = revision_;
  return s;
}

}  // namespace clinic
