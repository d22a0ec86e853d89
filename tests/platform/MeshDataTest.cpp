#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/Model.h"
#include "platform/MeshMeasure.h"

namespace clinic::test {
namespace {

// A prism of n sides inscribed in the unit cylinder.
float PrismVolume(int n) { return 0.5f * static_cast<float>(n) * 0.25f * std::sin(2.0f * std::numbers::pi_v<float> / n); }

struct MeshCase {
  const char* name;
  std::function<MeshData()> build;
  float volumeMin, volumeMax;
  glm::vec3 extent;  // of the bounding box
};

const glm::vec2 kCylinder[] = {{0.5f, -0.5f}, {0.5f, 0.5f}};
const glm::vec2 kBowl[] = {{0.3f, -0.5f}, {0.5f, 0.5f}, {0.4f, 0.5f}, {0.25f, -0.3f}, {0.0f, -0.3f}};
const glm::vec2 kCone[] = {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
const glm::vec2 kEll[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, {-0.5f, 0.5f}};
const glm::vec2 kEllClockwise[] = {{-0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};

constexpr float kBevelled = 1.0f - 12 * 0.8f * 0.005f - 8 * (5.0f / 6.0f) * 0.001f;

const MeshCase kMeshes[] = {
    // The cube less twelve edge prisms and eight corners, each of which keeps a sixth.
    {"bevel box", [] { return MeshData::BevelBox({0.1f, 0.1f, 0.1f}); }, kBevelled - 1e-5f, kBevelled + 1e-5f, {1, 1, 1}},
    {"unbevelled box", [] { return MeshData::BevelBox({0, 0, 0}); }, 1.0f - 1e-5f, 1.0f + 1e-5f, {1, 1, 1}},
    {"uneven bevel", [] { return MeshData::BevelBox({0.4f, 0.05f, 0.2f}); }, 0.6f, 0.97f, {1, 1, 1}},
    {"flat cylinder", [] { return MeshData::Lathe(kCylinder, 12, false); }, PrismVolume(12) - 1e-4f, PrismVolume(12) + 1e-4f, {1, 1, 1}},
    {"smooth cylinder", [] { return MeshData::Lathe(kCylinder, 12, true); }, PrismVolume(12) - 1e-4f, PrismVolume(12) + 1e-4f, {1, 1, 1}},
    {"cone", [] { return MeshData::Lathe(kCone, 16, true); }, PrismVolume(16) / 3 - 1e-4f, PrismVolume(16) / 3 + 1e-4f, {1, 1, 1}},
    // Wall and floor of a bowl: the space inside is not part of it.
    {"bowl", [] { return MeshData::Lathe(kBowl, 16, true); }, 0.15f, 0.3f, {1, 1, 1}},
    {"extruded L", [] { return MeshData::Extrusion(kEll); }, 0.75f - 1e-5f, 0.75f + 1e-5f, {1, 1, 1}},
    {"extruded L, other way round", [] { return MeshData::Extrusion(kEllClockwise); }, 0.75f - 1e-5f, 0.75f + 1e-5f, {1, 1, 1}},
    {"blob", [] { return MeshData::Blob(1, 0.3f, 7); }, 0.25f, 0.75f, {1, 1, 1}},
    {"smooth blob", [] { return MeshData::Blob(2, 0.0f, 1); }, 0.45f, 0.53f, {1, 1, 1}},
};

// Every generated mesh is a closed surface inside the unit cube, filling it edge to edge,
// with unit normals and every triangle wound out of the surface along them.
TEST(MeshDataTest, GeneratedMeshesAreClosedOutwardAndFitTheUnitCube) {
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const MeshData m = c.build();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    const MeshMeasure got = MeshMeasure::Of(m);
    EXPECT_EQ(got.badNormals, 0);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(got.hi[axis] - got.lo[axis], c.extent[axis], 1e-4f) << "axis " << axis;
      EXPECT_GE(got.lo[axis], -0.5f - 1e-5f);
      EXPECT_LE(got.hi[axis], 0.5f + 1e-5f);
    }
    EXPECT_EQ(got.inward, 0);
    const float volume = got.volume;
    EXPECT_GE(volume, c.volumeMin);
    EXPECT_LE(volume, c.volumeMax);
    EXPECT_NEAR(MeshMeasure::VolumeFrom(m, {3.0f, -2.0f, 5.0f}), volume, 1e-3f) << "a hole in the surface";
  }
}

TEST(MeshDataTest, BlobsDifferBySeedAndRepeatForOne) {
  const MeshData a = MeshData::Blob(1, 0.3f, 1), b = MeshData::Blob(1, 0.3f, 2), again = MeshData::Blob(1, 0.3f, 1);
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  float apart = 0.0f, same = 0.0f;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    apart += glm::distance(a.vertices[i].position, b.vertices[i].position);
    same += glm::distance(a.vertices[i].position, again.vertices[i].position);
  }
  EXPECT_GT(apart, 1.0f);
  EXPECT_EQ(same, 0.0f);
}

// A mesh is made once, when first asked for, and every ask by its name gets that one.
TEST(MeshDataTest, NamedMeshesAreSharedAndMadeOnFirstUse) {
  int builds = 0;
  const auto build = [&] {
    ++builds;
    return MeshData::BevelBox(glm::vec3(0.2f));
  };
  const Mesh& first = Mesh::Named("MeshDataTest shared", build);
  const Mesh& second = Mesh::Named("MeshDataTest shared", build);
  EXPECT_EQ(&first, &second);
  EXPECT_GE(first.id(), Mesh::kFirstId);
  EXPECT_EQ(Mesh::ById(first.id()), &first);
  EXPECT_EQ(Mesh::ById(0), nullptr) << "primitive shapes are not meshes";
  EXPECT_EQ(Mesh::ById(first.id() + 1000), nullptr);
  EXPECT_FALSE(first.made());
  EXPECT_EQ(builds, 0);
  EXPECT_FALSE(first.data().indices.empty());
  first.data();
  EXPECT_EQ(builds, 1);
}

// Bevels are metres: two boxes of different proportions with one bevel share a mesh only
// when their proportions round alike, and a model is authored when its parts are first
// read, once; an included model's parts follow its placement.
TEST(MeshDataTest, ModelsAuthorOnceAndPlaceIncludedParts) {
  int authored = 0;
  Model leg("Leg", [&](Model& m) {
    ++authored;
    m.BevelBox({0.1f, 1.0f, 0.1f}, 0.02f, {0, 0.5f, 0}, glm::vec4(1.0f)).Tint(2);
  });
  Model table("Table", [&](Model& m) {
    m.BevelBox({2.0f, 0.1f, 1.0f}, 0.02f, {0, 1.05f, 0}, glm::vec4(1.0f));
    m.Include(leg, {0.9f, 0, 0.4f});
    m.Include(leg, {-0.9f, 0, 0.4f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 0.5f);
  });
  EXPECT_FALSE(table.authored());
  ASSERT_EQ(table.parts().size(), 3u);
  table.parts();
  EXPECT_EQ(authored, 1) << "the leg is authored once for both";
  EXPECT_NE(table.parts()[0].mesh, table.parts()[1].mesh) << "different proportions, different bevel shares";
  EXPECT_EQ(table.parts()[1].mesh, table.parts()[2].mesh);
  EXPECT_EQ(table.parts()[2].tint, 2);
  EXPECT_NEAR(glm::distance(table.parts()[1].offset, glm::vec3(0.9f, 0.5f, 0.4f)), 0.0f, 1e-6f);
  // Half size, turned onto its side: its centre at 0.25 m along the world's -x.
  EXPECT_NEAR(glm::distance(table.parts()[2].offset, glm::vec3(-1.15f, 0.0f, 0.4f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(table.parts()[2].size, glm::vec3(0.05f, 0.5f, 0.05f)), 0.0f, 1e-6f);
  EXPECT_GT(table.radius(), 1.0f);
}

}  // namespace
}  // namespace clinic::test
