#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/base/Statics.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Renderer.h"

namespace clinic::test {
namespace {

using sdl::DrawList;

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    engine_ = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine_.reset();
    Statics::ResetAll();
  }

  // A shape whose red channel tags it, so the test can find its instance.
  MeshRenderer& Add(PrimitiveShape shape, float tag, glm::vec3 at = glm::vec3(0.0f), GameObject* parent = nullptr) {
    GameObject& o = engine_->scene().CreateObject("Shape", parent ? &parent->transform() : nullptr);
    o.transform().SetLocalPosition(at);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.SetColor({tag, 0, 0, 1});
    return r;
  }

  std::vector<float> Tags(const DrawList& list, const DrawList::Batch& b) const {
    std::vector<float> out;
    for (uint32_t i = b.first; i < b.first + b.count; ++i) out.push_back(list.instances()[i].color.x);
    return out;
  }

  static glm::vec3 Direction(const glm::vec3& v) { return glm::normalize(v); }

  std::unique_ptr<Engine> engine_;
  DrawList list_;
};

TEST_F(DrawListTest, BatchesByShapeWithShadowCastersFirst) {
  Add(PrimitiveShape::Sphere, 0.1f);
  Add(PrimitiveShape::Box, 0.2f).castShadows = false;
  Add(PrimitiveShape::Box, 0.3f);
  Add(PrimitiveShape::Sphere, 0.4f);
  Add(PrimitiveShape::Box, 0.5f);
  Add(PrimitiveShape::Capsule, 0.6f).size = {1, 3, 1};  // a cylinder and two spheres
  Add(PrimitiveShape::Cone, 0.7f).SetEnabled(false);
  Add(PrimitiveShape::Cone, 0.8f).SetColor({0.8f, 0, 0, 0});  // invisible

  list_.Build(glm::vec3(0.0f));
  const auto& batches = list_.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(list_.firstSeeThroughBatch(), 3u);
  EXPECT_EQ(batches[0].mesh, static_cast<uint32_t>(PrimitiveShape::Box));
  EXPECT_EQ(Tags(list_, batches[0]), (std::vector<float>{0.3f, 0.5f, 0.2f}));
  EXPECT_EQ(batches[0].casters, 2u);
  EXPECT_EQ(batches[1].mesh, static_cast<uint32_t>(PrimitiveShape::Cylinder));
  EXPECT_EQ(Tags(list_, batches[1]), (std::vector<float>{0.6f}));
  EXPECT_EQ(batches[2].mesh, static_cast<uint32_t>(PrimitiveShape::Sphere));
  EXPECT_EQ(Tags(list_, batches[2]), (std::vector<float>{0.1f, 0.4f, 0.6f, 0.6f}));
  EXPECT_EQ(list_.casters(), 2u + 1u + 4u);
  EXPECT_EQ(list_.instances().size(), 8u);
}

TEST_F(DrawListTest, SeeThroughShapesComeLastFarthestFirst) {
  Add(PrimitiveShape::Box, 0.1f, {0, 0, 1}).SetColor({0.1f, 0, 0, 0.5f});
  Add(PrimitiveShape::Box, 0.2f, {0, 0, 9}).SetColor({0.2f, 0, 0, 0.5f});
  Add(PrimitiveShape::Sphere, 0.3f, {0, 0, 5}).SetColor({0.3f, 0, 0, 0.5f});
  Add(PrimitiveShape::Box, 0.4f, {0, 0, 7}).SetColor({0.4f, 0, 0, 0.5f});
  Add(PrimitiveShape::Box, 0.5f);

  list_.Build(glm::vec3(0.0f));
  const auto& batches = list_.batches();
  ASSERT_EQ(list_.firstSeeThroughBatch(), 1u);
  ASSERT_EQ(batches.size(), 4u);
  // 9 and 7 are neighbours of one shape and share a draw; the sphere at 5 splits the boxes.
  EXPECT_EQ(Tags(list_, batches[1]), (std::vector<float>{0.2f, 0.4f}));
  EXPECT_EQ(Tags(list_, batches[2]), (std::vector<float>{0.3f}));
  EXPECT_EQ(Tags(list_, batches[3]), (std::vector<float>{0.1f}));
  for (size_t i = 1; i < batches.size(); ++i) EXPECT_EQ(batches[i].casters, 0u);

  list_.Build(glm::vec3(0, 0, 10));  // seen from the other end
  EXPECT_EQ(Tags(list_, list_.batches()[1]), (std::vector<float>{0.1f}));
}

TEST_F(DrawListTest, PlacesShapesAndTurnsNormalsOutward) {
  GameObject& node = engine_->scene().CreateObject("Node");
  node.transform().SetPosition({10, 0, 0});
  node.transform().SetRotation(Maths::Euler({0, 90, 0}));  // local forward is world +x
  MeshRenderer& box = Add(PrimitiveShape::Box, 0.1f, {}, &node);
  box.size = {2, 4, 6};
  box.offset = {0, 0, 1};
  Add(PrimitiveShape::Plane, 0.2f).size = {5, 0, 5};
  GameObject& mirror = engine_->scene().CreateObject("Mirror");
  mirror.transform().SetLocalScale({-1, 1, 1});
  Add(PrimitiveShape::Cone, 0.3f, {}, &mirror);

  list_.Build(glm::vec3(0.0f));
  const auto& batches = list_.batches();
  ASSERT_EQ(batches.size(), 3u);
  const DrawList::Instance& b = list_.instances()[batches[1].first];
  EXPECT_NEAR(glm::distance(glm::vec3(b.model[3]), glm::vec3(11, 0, 0)), 0.0f, 1e-5f) << "offset in the node's space";
  EXPECT_NEAR(glm::distance(glm::vec3(b.model[2]), glm::vec3(6, 0, 0)), 0.0f, 1e-5f) << "depth along local forward";
  EXPECT_NEAR(glm::distance(Direction(b.normal[2]), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_FALSE(batches[1].mirrored);

  const DrawList::Instance& plane = list_.instances()[batches[0].first];
  EXPECT_EQ(batches[0].mesh, static_cast<uint32_t>(PrimitiveShape::Plane)) << "the floor patches come first";
  EXPECT_NEAR(glm::distance(Direction(plane.normal[1]), glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << "flat, still faces up";

  const DrawList::Instance& cone = list_.instances()[batches[2].first];
  EXPECT_TRUE(batches[2].mirrored) << "mirrored placements wind the other way";
  EXPECT_NEAR(glm::distance(Direction(cone.normal[0]), glm::vec3(-1, 0, 0)), 0.0f, 1e-5f)
      << "the local +x side is on the world's -x side";
  EXPECT_NEAR(glm::distance(Direction(cone.normal[1]), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

// Floor patches are drawn before everything else, the highest first, so a floor pixel is
// shaded once: what lies under it fails the depth test. Patches of one height keep their
// enable order.
TEST_F(DrawListTest, FloorPatchesComeFirstHighestFirst) {
  Add(PrimitiveShape::Box, 0.1f);
  Add(PrimitiveShape::Plane, 0.2f, {0, 0.01f, 0}).castShadows = false;
  Add(PrimitiveShape::Plane, 0.3f, {0, 0.03f, 0}).castShadows = false;
  Add(PrimitiveShape::Plane, 0.4f, {0, -0.04f, 0}).castShadows = false;
  Add(PrimitiveShape::Plane, 0.5f, {5, 0.01f, 0}).castShadows = false;
  list_.Build(glm::vec3(0, 10, 0));
  const auto& batches = list_.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].mesh, static_cast<uint32_t>(PrimitiveShape::Plane));
  EXPECT_EQ(Tags(list_, batches[0]), (std::vector<float>{0.3f, 0.2f, 0.5f, 0.4f}));
  EXPECT_EQ(Tags(list_, batches[1]), (std::vector<float>{0.1f}));
}

// A tiled floor tells the shader its tile size in quarter metres beside the shadow flag;
// sizes beyond the largest are held to it.
TEST_F(DrawListTest, TiledFloorsCarryTheirTileSize) {
  const struct {
    float tiles;
    bool receives;
    float w;
  } cases[] = {{0.0f, true, 1.0f}, {0.5f, true, 5.0f}, {1.0f, false, 8.0f}, {0.3f, true, 3.0f}, {20.0f, true, 65.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tiles);
    engine_ = std::make_unique<Engine>();
    MeshRenderer& floor = Add(PrimitiveShape::Plane, 0.1f);
    floor.tiles = c.tiles;
    floor.receiveShadows = c.receives;
    list_.Build(glm::vec3(0.0f));
    ASSERT_EQ(list_.instances().size(), 1u);
    EXPECT_EQ(list_.instances()[0].emission.w, c.w);
  }
}

// A model shows as one instance per part (a capsule part in its three pieces), each placed
// by the node and then by the part's own offset and turn, coloured by part × tint × the
// renderer's colour; a code-made mesh batches under its own id after the primitives.
TEST_F(DrawListTest, ModelsDrawEachPartPlacedAndTinted) {
  const Mesh& wedge = Mesh::Named("DrawListTest wedge", [] {
    const glm::vec2 outline[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
    return MeshData::Extrusion(outline);
  });
  Model model("Test", [&](Model& m) {
    m.Add(PrimitiveShape::Box, {2, 1, 1}, {0, 0, 3}, {0.5f, 1, 1, 1}).Turn({0, 90, 0});
    m.Add(PrimitiveShape::Capsule, {1, 3, 1}, {0, 2, 0}, {1, 1, 1, 1}).Tint(1);
    m.Add(wedge, {1, 1, 1}, {0, 0, 0}, {0.25f, 1, 1, 1});
    m.Add(PrimitiveShape::Sphere, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 1}).Tint(2);  // its tint hides it
  });
  GameObject& node = engine_->scene().CreateObject("Node");
  node.transform().SetPosition({10, 0, 0});
  node.transform().SetRotation(Maths::Euler({0, 90, 0}));  // local forward is world +x
  ModelRenderer& r = node.AddComponent<ModelRenderer>();
  r.model = &model;
  r.tints[1] = {0.5f, 1, 1, 1};
  r.tints[2] = {1, 1, 1, 0};
  r.color = {0.5f, 1, 1, 1};

  list_.Build(glm::vec3(0.0f));
  const auto& batches = list_.batches();
  ASSERT_EQ(batches.size(), 4u);  // box, cylinder, sphere (the capsule's caps), wedge
  EXPECT_EQ(batches[0].mesh, static_cast<uint32_t>(PrimitiveShape::Box));
  EXPECT_EQ(batches[2].mesh, static_cast<uint32_t>(PrimitiveShape::Sphere));
  EXPECT_EQ(batches[2].count, 2u) << "the tinted-out sphere is not drawn";
  EXPECT_EQ(batches[3].mesh, wedge.id());
  EXPECT_EQ(list_.instances().size(), 5u);

  const DrawList::Instance& box = list_.instances()[batches[0].first];
  EXPECT_NEAR(glm::distance(glm::vec3(box.model[3]), glm::vec3(13, 0, 0)), 0.0f, 1e-5f) << "offset in the node's space";
  // Turned twice by 90°: the part's length (x, 2 m) ends up along the world's -x.
  EXPECT_NEAR(glm::distance(glm::vec3(box.model[0]), glm::vec3(-2, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(box.color.x, 0.25f, 1e-6f) << "part colour × renderer colour";
  const DrawList::Instance& cylinder = list_.instances()[batches[1].first];
  EXPECT_NEAR(glm::distance(glm::vec3(cylinder.model[3]), glm::vec3(10, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(cylinder.color.x, 0.25f, 1e-6f) << "tint × renderer colour";
  EXPECT_NEAR(list_.instances()[batches[3].first].color.x, 0.125f, 1e-6f);

  r.color.w = 0.0f;
  list_.Build(glm::vec3(0.0f));
  EXPECT_TRUE(list_.instances().empty()) << "a renderer of alpha 0 hides the model";
}

}  // namespace
}  // namespace clinic::test

namespace clinic::test {
namespace {

// A camera at the origin looking down -z (90° across, 1 to 50 m) and a shadow map that
// covers x from -20 to 20 and y, z from -10 to 10 (an orthographic box along -z).
DrawList::Views TestViews() {
  DrawList::Views views;
  views.camera = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 50.0f);
  views.shadows = true;
  views.shadowMap = glm::ortho(-20.0f, 20.0f, -10.0f, 10.0f, -10.0f, 10.0f);
  return views;
}

// Where each tagged box is drawn: in the main pass, in the shadow pass, or both.
struct Passes {
  std::vector<float> main, shadow;
};

Passes PassesOf(const DrawList& list) {
  Passes p;
  for (size_t i = 0; i < list.firstSeeThroughBatch(); ++i) {
    const DrawList::Batch& b = list.batches()[i];
    for (uint32_t k = b.first; k < b.first + b.casters; ++k) p.shadow.push_back(list.instances()[k].color.x);
    for (uint32_t k = b.first + b.shadowOnly; k < b.first + b.count; ++k) p.main.push_back(list.instances()[k].color.x);
  }
  for (size_t i = list.firstSeeThroughBatch(); i < list.batches().size(); ++i) {
    const DrawList::Batch& b = list.batches()[i];
    for (uint32_t k = b.first; k < b.first + b.count; ++k) p.main.push_back(list.instances()[k].color.x);
  }
  return p;
}

TEST_F(DrawListTest, ShapesOutOfSightAreLeftOutOfThePassesThatCannotSeeThem) {
  Add(PrimitiveShape::Box, 0.1f, {0, 0, -5});              // in view, in the shadow box
  Add(PrimitiveShape::Box, 0.2f, {15, 0, 5});              // behind the camera, in the shadow box
  Add(PrimitiveShape::Box, 0.3f, {0, 0, -30});             // in view, beyond the shadow box
  Add(PrimitiveShape::Box, 0.4f, {60, 0, 0});              // in neither
  Add(PrimitiveShape::Box, 0.5f, {0, 0, -5}).castShadows = false;  // in view, casts nothing
  Add(PrimitiveShape::Box, 0.6f, {0, 0, 5}).castShadows = false;   // behind, casts nothing
  Add(PrimitiveShape::Box, 0.7f, {0, 0, -0.5f}).size = {0.1f, 0.1f, 0.1f};  // short of the near plane
  Add(PrimitiveShape::Box, 0.8f, {0, 0, -0.3f});            // short of it, but reaching past it
  Add(PrimitiveShape::Box, 0.9f, {0, 0, -5}).SetColor({0.9f, 0, 0, 0.5f});  // see-through, in view
  Add(PrimitiveShape::Box, 0.95f, {0, 0, 5}).SetColor({0.95f, 0, 0, 0.5f});  // see-through, behind

  const DrawList::Views views = TestViews();
  list_.Build(glm::vec3(0.0f), &views);
  const Passes p = PassesOf(list_);
  EXPECT_EQ(p.main, (std::vector<float>{0.1f, 0.8f, 0.3f, 0.5f, 0.9f}));
  EXPECT_EQ(p.shadow, (std::vector<float>{0.2f, 0.7f, 0.1f, 0.8f})) << "seen by the shadow map alone first";
  EXPECT_EQ(list_.casters(), 4u);

  // Without the views everything is drawn, as before.
  list_.Build(glm::vec3(0.0f));
  const Passes all = PassesOf(list_);
  EXPECT_EQ(all.main.size(), 10u);
  EXPECT_EQ(all.shadow.size(), 6u);

  // Without a shadow pass nothing is a caster, and nothing is kept for the shadow map.
  DrawList::Views noShadows = views;
  noShadows.shadows = false;
  list_.Build(glm::vec3(0.0f), &noShadows);
  const Passes lit = PassesOf(list_);
  EXPECT_EQ(lit.main, (std::vector<float>{0.1f, 0.3f, 0.8f, 0.5f, 0.9f}));
  EXPECT_TRUE(lit.shadow.empty());
  EXPECT_EQ(list_.casters(), 0u);
}

}  // namespace
}  // namespace clinic::test

namespace clinic::test {
namespace {

TEST(ShadowMapSizeTest, SoftwareRenderersGetASmallerMap) {
  struct Case {
    const char* renderer;
    int size;
  };
  for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", 1024}, Case{"softpipe", 1024},
                        Case{"Google SwiftShader", 1024}, Case{"AMD Radeon RX 6600 (radeonsi, navi23)", 2048},
                        Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", 2048}, Case{"", 2048}}) {
    EXPECT_EQ(sdl::Renderer::ShadowMapSizeFor(c.renderer), c.size) << c.renderer;
  }
}

}  // namespace
}  // namespace clinic::test
