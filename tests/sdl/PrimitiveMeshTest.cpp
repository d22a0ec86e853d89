#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/MeshMeasure.h"
#include "platform/sdl/PrimitiveMesh.h"

namespace clinic::test {
namespace {

using sdl::PrimitiveMesh;

struct ShapeCase {
  PrimitiveShape shape;
  const char* name;
  glm::vec3 extent;  // bounding box size
  float volume;      // of the ideal shape; 0 for the open plane
};

// The tessellated volume falls short of the ideal round one by several percent at most.
float Tolerance(const ShapeCase& c) { return c.shape == PrimitiveShape::Box ? 1e-5f : 0.08f * c.volume; }

const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, "box", {1, 1, 1}, 1.0f},
    {PrimitiveShape::Sphere, "sphere", {1, 1, 1}, std::numbers::pi_v<float> / 6.0f},
    {PrimitiveShape::Cylinder, "cylinder", {1, 1, 1}, std::numbers::pi_v<float> / 4.0f},
    {PrimitiveShape::Cone, "cone", {1, 1, 1}, std::numbers::pi_v<float> / 12.0f},
    {PrimitiveShape::Plane, "plane", {1, 0, 1}, 0.0f},
};

// Every triangle winds out of the shape, towards its vertex normals, and the closed shapes
// enclose the volume they should (a triangle wound inwards subtracts from it twice over).
TEST(PrimitiveMeshTest, TrianglesWindOutwardAroundTheRightVolume) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    const PrimitiveMesh m = PrimitiveMesh::Build(c.shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    const MeshMeasure got = MeshMeasure::Of(m);
    EXPECT_EQ(got.badNormals, 0);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(got.hi[axis] - got.lo[axis], c.extent[axis], 1e-5f) << "axis " << axis;
      EXPECT_NEAR(got.hi[axis] + got.lo[axis], 0.0f, 1e-5f) << "centred on axis " << axis;
    }
    EXPECT_EQ(got.inward, 0);
    const float volume = got.volume;
    EXPECT_NEAR(volume, c.volume, Tolerance(c));
  }
}

TEST(PrimitiveMeshTest, CapsulesAreACylinderBetweenTwoHalfSpheres) {
  struct Case {
    glm::vec3 size, offset;
    int parts;
    glm::vec3 cylinder;  // size of the middle part (parts == 3)
    float capY;          // the caps' centres: offset.y ± capY
    float capHeight;
  };
  const Case cases[] = {
      {{1, 3, 1}, {0, 0, 0}, 3, {1, 2, 1}, 1.0f, 1.0f},
      {{0.7f, 1.2f, 0.5f}, {0, 0.7f, 0}, 3, {0.7f, 0.7f, 0.5f}, 0.35f, 0.5f},  // caps by the thinner side
      {{2, 4, 2}, {1, 2, 3}, 3, {2, 2, 2}, 1.0f, 2.0f},
      {{1, 1, 1}, {0, 0, 0}, 1, {}, 0.0f, 0.0f},       // as tall as wide: a sphere
      {{1, 0.6f, 1}, {0, 5, 0}, 1, {}, 0.0f, 0.0f},    // squat: one squashed sphere
  };
  for (const Case& c : cases) {
    PrimitiveMesh::Part parts[3];
    const int n = PrimitiveMesh::CapsuleParts(c.size, c.offset, parts);
    ASSERT_EQ(n, c.parts) << c.size.x << "," << c.size.y << "," << c.size.z;
    if (n == 1) {
      EXPECT_EQ(parts[0].shape, PrimitiveShape::Sphere);
      EXPECT_EQ(parts[0].size, c.size);
      EXPECT_EQ(parts[0].offset, c.offset);
      continue;
    }
    EXPECT_EQ(parts[0].shape, PrimitiveShape::Cylinder);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(parts[0].size[axis], c.cylinder[axis], 1e-6f);
    EXPECT_EQ(parts[0].offset, c.offset);
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(parts[i].shape, PrimitiveShape::Sphere);
      EXPECT_NEAR(parts[i].size.y, c.capHeight, 1e-6f);
      EXPECT_NEAR(std::abs(parts[i].offset.y - c.offset.y), c.capY, 1e-6f);
      EXPECT_EQ(parts[i].offset.x, c.offset.x);
    }
    EXPECT_NEAR(parts[1].offset.y + parts[2].offset.y, 2.0f * c.offset.y, 1e-6f) << "one cap each end";
    // Top to bottom the parts cover exactly the capsule's height.
    const float top = std::max(parts[1].offset.y, parts[2].offset.y) + 0.5f * c.capHeight;
    EXPECT_NEAR(top - c.offset.y, 0.5f * c.size.y, 1e-5f);
  }
}

}  // namespace
}  // namespace clinic::test
