#pragma once

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

namespace clinic::test {

// What a mesh's checks look at: its bounding box, the volume it encloses summed from the
// origin (the same from anywhere only when the surface is closed; a triangle wound inwards
// subtracts), the triangles wound against their vertex normals, and the normals that are
// not of unit length.
struct MeshMeasure {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  float volume = 0.0f;
  int inward = 0;
  int badNormals = 0;

  static float VolumeFrom(const MeshData& m, const glm::vec3& origin) {
    float volume = 0.0f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]].position - origin;
      const glm::vec3 b = m.vertices[m.indices[i + 1]].position - origin;
      const glm::vec3 c = m.vertices[m.indices[i + 2]].position - origin;
      volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
  }

  static MeshMeasure Of(const MeshData& m) {
    MeshMeasure out;
    for (const auto& v : m.vertices) {
      out.lo = glm::min(out.lo, v.position);
      out.hi = glm::max(out.hi, v.position);
      if (std::abs(glm::length(v.normal) - 1.0f) > 1e-4f) ++out.badNormals;
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& c = m.vertices[m.indices[i + 2]];
      const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(n, a.normal + b.normal + c.normal) <= 0.0f) ++out.inward;
    }
    out.volume = VolumeFrom(m, glm::vec3(0.0f));
    return out;
  }
};

}  // namespace clinic::test
