/*
 * Generates indexed triangle meshes for the unit shapes from fixed corners, sines and cosines.
 * Build picks the builder, and the builders append through the inherited Add and Triangle, so one
 * mesh can grow from several calls, as the cylinder does from its side and two caps. Index
 * arithmetic therefore starts from the vertex count on entry, not from 0. Triangles share a vertex
 * only where they also share its normal; hard edges get separate copies.
 */
#include "platform/sdl/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace clinic::sdl {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveShape shape) {
  PrimitiveMesh m;
  switch (shape) {
    case PrimitiveShape::Box: m.BuildBox(); break;
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule: m.BuildSphere(); break;
    case PrimitiveShape::Cylinder: m.BuildCylinder(); break;
    case PrimitiveShape::Cone: m.BuildCone(); break;
    case PrimitiveShape::Plane: m.BuildPlane(); break;
  }
  return m;
}

// Size (1, 3, 1) gives radius 0.5, a cylinder 3 - 1 = 2 high and spheres centred 1.5 - 0.5 = 1
// above and below the offset. Size (1, 1, 1) leaves no straight part and returns one sphere, with
// the other two entries of parts untouched.
int PrimitiveMesh::CapsuleParts(const glm::vec3& size, const glm::vec3& offset, Part (&parts)[3]) {
  const float radius = 0.5f * std::min(std::abs(size.x), std::abs(size.z));
  const float height = std::abs(size.y);
  if (height <= 2.0f * radius) {
    parts[0] = Part{PrimitiveShape::Sphere, size, offset};
    return 1;
  }
  const float capCentre = 0.5f * height - radius;
  // Radius and height are magnitudes, so the sign of y is put back here, while x and z pass
  // through with theirs. Every part is then mirrored the way the whole capsule was.
  const float ySign = size.y < 0.0f ? -1.0f : 1.0f;
  parts[0] = Part{PrimitiveShape::Cylinder, {size.x, ySign * (height - 2.0f * radius), size.z}, offset};
  // Whole spheres serve as caps; the half facing the cylinder lies hidden inside the capsule.
  parts[1] = Part{PrimitiveShape::Sphere, {size.x, ySign * 2.0f * radius, size.z}, offset + glm::vec3(0, capCentre, 0)};
  parts[2] = Part{PrimitiveShape::Sphere, {size.x, ySign * 2.0f * radius, size.z}, offset - glm::vec3(0, capCentre, 0)};
  return 3;
}

// Cuts along the diagonal from a to c, so corners given out of order would make overlapping
// triangles.
void PrimitiveMesh::Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void PrimitiveMesh::BuildBox() {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      // u and v are half edges along the other two axes, wrapping round: axis 0 uses y and z, axis
      // 2 uses x and y. Four new vertices per face, 24 in all, keep the normals flat.
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 centre = n * 0.5f;
      const uint16_t a = Add(centre - u - v, n);
      const uint16_t b = Add(centre + u - v, n);
      const uint16_t c = Add(centre + u + v, n);
      const uint16_t d = Add(centre - u + v, n);
      Quad(a, b, c, d);
    }
  }
}

void PrimitiveMesh::BuildSphere() {
  const uint16_t first = static_cast<uint16_t>(vertices.size());
  // Both loops include their end, giving 9 rows of 17 vertices. Row 0 is the south pole, phi = π ×
  // (0 - 0.5), and the last column lies on the first again, closing the circle.
  for (int i = 0; i <= kStacks; ++i) {
    const float phi = std::numbers::pi_v<float> * (static_cast<float>(i) / kStacks - 0.5f);
    for (int j = 0; j <= kSegments; ++j) {
      const float theta = kTwoPi * static_cast<float>(j) / kSegments;
      const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
      Add(n * 0.5f, n);
    }
  }
  const int row = kSegments + 1;
  for (int i = 0; i < kStacks; ++i) {
    for (int j = 0; j < kSegments; ++j) {
      const auto at = [&](int s, int t) { return static_cast<uint16_t>(first + s * row + t); };
      // In the rows touching a pole, two corners of the quad coincide, so one of its triangles has
      // no area and draws nothing.
      Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
  }
}

void PrimitiveMesh::Cap(float y, float ySign) {
  const glm::vec3 n(0.0f, ySign, 0.0f);
  // The rim is added anew instead of reusing the side's vertices, whose normals point elsewhere. A
  // fan around the centre then fills the disc.
  const uint16_t centre = Add({0.0f, y, 0.0f}, n);
  const uint16_t first = static_cast<uint16_t>(vertices.size());
  for (int j = 0; j <= kSegments; ++j) {
    const float theta = kTwoPi * static_cast<float>(j) / kSegments;
    Add({0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, n);
  }
  for (int j = 0; j < kSegments; ++j) {
    Triangle(centre, static_cast<uint16_t>(first + j), static_cast<uint16_t>(first + j + 1));
  }
}

void PrimitiveMesh::BuildCylinder() {
  const uint16_t first = static_cast<uint16_t>(vertices.size());
  for (int j = 0; j <= kSegments; ++j) {
    const float theta = kTwoPi * static_cast<float>(j) / kSegments;
    const glm::vec3 n(std::cos(theta), 0.0f, std::sin(theta));
    Add({0.5f * n.x, -0.5f, 0.5f * n.z}, n);
    Add({0.5f * n.x, 0.5f, 0.5f * n.z}, n);
  }
  for (int j = 0; j < kSegments; ++j) {
    // The side's vertices lie in bottom and top pairs: column 3 has them at first + 6 and first +
    // 7.
    const auto bottom = [&](int t) { return static_cast<uint16_t>(first + 2 * t); };
    const auto top = [&](int t) { return static_cast<uint16_t>(first + 2 * t + 1); };
    Quad(bottom(j), bottom(j + 1), top(j + 1), top(j));
  }
  Cap(-0.5f, -1.0f);
  Cap(0.5f, 1.0f);
}

void PrimitiveMesh::BuildCone() {
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float up = 0.5f;
  for (int j = 0; j < kSegments; ++j) {
    const float t0 = kTwoPi * static_cast<float>(j) / kSegments;
    const float t1 = kTwoPi * static_cast<float>(j + 1) / kSegments;
    const float mid = 0.5f * (t0 + t1);
    // At angle 0 the unscaled normal (1, 0.5, 0) is square to the slope from rim to tip, (-0.5, 1,
    // 0): -0.5 + 0.5 = 0.
    const glm::vec3 n0 = glm::normalize(glm::vec3(std::cos(t0), up, std::sin(t0)));
    const glm::vec3 n1 = glm::normalize(glm::vec3(std::cos(t1), up, std::sin(t1)));
    const glm::vec3 nTip = glm::normalize(glm::vec3(std::cos(mid), up, std::sin(mid)));
    const uint16_t a = Add({0.5f * std::cos(t0), -0.5f, 0.5f * std::sin(t0)}, n0);
    const uint16_t b = Add({0.5f * std::cos(t1), -0.5f, 0.5f * std::sin(t1)}, n1);
    // Each segment has its own tip vertex with the normal of its middle angle, since a single
    // shared tip could hold only one direction.
    const uint16_t tip = Add({0.0f, 0.5f, 0.0f}, nTip);
    Triangle(a, b, tip);
  }
  Cap(-0.5f, -1.0f);
}

void PrimitiveMesh::BuildPlane() {
  const glm::vec3 n(0.0f, 1.0f, 0.0f);
  const uint16_t a = Add({-0.5f, 0.0f, -0.5f}, n);
  const uint16_t b = Add({0.5f, 0.0f, -0.5f}, n);
  const uint16_t c = Add({0.5f, 0.0f, 0.5f}, n);
  const uint16_t d = Add({-0.5f, 0.0f, 0.5f}, n);
  Quad(a, b, c, d);
}

}  // namespace clinic::sdl
