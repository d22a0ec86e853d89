// What stands outdoors in world 1 is drawn by models: the posts that play uses keep their
// colliders under their new looks, nothing drawn outdoors reaches into the clinic, and the
// pond's water is not covered over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/base/Statics.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"

namespace clinic {
namespace {

// Each test loads the start scene into a fresh engine, finds objects by name and compares
// colliders, models and flat shapes with fixed numbers. World-space boxes do the measuring: a
// model's parts are each turned into a box from their eight corners, and those boxes are either
// tested one by one against the clinic or merged into one for the bench. The fixture owns the
// preference store and the engine, and the store has to outlive the engine's use of it. Several
// tests also check that they found something to look at, so that a renamed or empty object cannot
// pass unnoticed.
struct Bounds {
  // Starts inside out, so the first point added becomes both min and max; a box given no points
  // keeps min above max.
  glm::vec3 min{1e9f}, max{-1e9f};
  void Add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// The world-space box around each part of what `r` shows (the part's box turned and placed
// as the renderer places it).
std::vector<Bounds> PartBounds(const ModelRenderer& r) {
  std::vector<Bounds> out;
  const glm::mat4& world = r.transform().localToWorldMatrix();
  for (const Model::Part& part : r.model->parts()) {
    Bounds& b = out.emplace_back();
    // The three bits of the index choose the sign on x, y and z: corner 5 (binary 101) is (0.5,
    // -0.5, 0.5). All eight are needed because, once a part is turned, any of them may be the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 unit(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
      // The order matters: the unit corner is stretched to the part's size, then turned, then
      // moved. Stretching after turning would skew the part.
      const glm::vec3 local = part.offset + part.rotation * (unit * part.size);
      b.Add(glm::vec3(world * glm::vec4(local, 1.0f)));
    }
  }
  return out;
}

// Adding just the two extreme corners of each part's box is enough, since those boxes are already
// aligned with the world axes.
Bounds PartsBounds(const ModelRenderer& r) {
  Bounds all;
  for (const Bounds& b : PartBounds(r)) {
    all.Add(b.min);
    all.Add(b.max);
  }
  return all;
}

class World1OutdoorsTest : public ::testing::Test {
 protected:
  // The store is set and the content registered before the engine loads the scene built from them.
  // A failed load is fatal here, so the test body does not run.
  void SetUp() override {
    Statics::ResetAll();
    Prefs::SetStore(store.get());
    content::RegisterAll();
    engine = std::make_unique<Engine>();
    engine->SetSceneList(content::SceneList());
    ASSERT_TRUE(engine->LoadScene(LevelLoad::StartScene));
  }
  // The engine goes first, while Prefs still points at a living store; Prefs is then unhooked
  // before the fixture destroys that store.
  void TearDown() override {
    engine.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  // A missing name is recorded as a failure, and a new bare object is returned so that the caller
  // still has a valid reference; the caller's own component checks then fail instead of crashing.
  GameObject& Find(const char* name) {
    GameObject* o = engine->scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : engine->scene().CreateObject("Missing");
  }
  // The model renderers under the outdoor roots: the lot's yard, garden and street, and the
  // surroundings to the horizon.
  std::vector<ModelRenderer*> OutdoorLooks() {
    std::vector<ModelRenderer*> out;
    // Both roots fill the same vector, so this relies on the call adding to what is already there.
    for (const char* root : {"Outside", "Surroundings"}) Find(root).GetComponentsInChildren(out, true);
    return out;
  }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine;
};

TEST_F(World1OutdoorsTest, ThePostsOfPlayKeepTheirCollidersUnderAModelAndNoOtherLook) {
  struct Case {
    const char* prefix;
    int count;
    float radius;
  };
  // Posts are numbered from 0 in their names: Tree0 to Tree4, Rock0 to Rock3 and Crop0 to Crop5,
  // each kind with its own collider radius.
  for (const Case& c : {Case{"Tree", 5, 0.35f}, Case{"Rock", 4, 0.7f}, Case{"Crop", 6, 0.3f}}) {
    for (int i = 0; i < c.count; ++i) {
      const std::string name = c.prefix + std::to_string(i);
      SCOPED_TRACE(name);
      GameObject& post = Find(name.c_str());
      const CapsuleCollider* body = post.GetComponent<CapsuleCollider>();
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->radius, c.radius);
      const NavMeshSource* nav = post.GetComponent<NavMeshSource>();
      ASSERT_NE(nav, nullptr);
      EXPECT_EQ(nav->kind, NavMeshSource::Kind::Obstacle);
      const ModelRenderer* look = post.GetComponent<ModelRenderer>();
      ASSERT_NE(look, nullptr);
      ASSERT_NE(look->model, nullptr);
      EXPECT_FALSE(look->model->parts().empty());
      std::vector<MeshRenderer*> shapes;
      post.GetComponentsInChildren(shapes, true);
      EXPECT_TRUE(shapes.empty()) << "the old primitive look is still drawn under the model";
    }
  }
  // The bench keeps its footprint, and its model stands on it.
  GameObject& bench = Find("Bench");
  const BoxCollider* seat = bench.GetComponent<BoxCollider>();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(glm::vec3(seat->size), glm::vec3(2.0f, 0.5f, 0.6f));
  ASSERT_NE(bench.GetComponent<ModelRenderer>(), nullptr);
  const Bounds b = PartsBounds(*bench.GetComponent<ModelRenderer>());
  const glm::vec3 at = bench.transform().position();
  // The limits are half the seat's size, 2.0 / 2 on x and 0.6 / 2 on z, around the bench's own
  // position; height is left free.
  EXPECT_GE(b.min.x, at.x - 1.0f);
  EXPECT_LE(b.max.x, at.x + 1.0f);
  EXPECT_GE(b.min.z, at.z - 0.3f);
  EXPECT_LE(b.max.z, at.z + 0.3f);
}

TEST_F(World1OutdoorsTest, EveryOutdoorLookHasAModelAndNoneReachesIntoTheClinic) {
  // Inside the clinic's outer walls (x −16…14, z −14…14, walls 0.3 thick).
  constexpr glm::vec2 kInsideMin{-15.85f, -13.85f}, kInsideMax{13.85f, 13.85f};
  const std::vector<ModelRenderer*> looks = OutdoorLooks();
  ASSERT_FALSE(looks.empty());
  for (const ModelRenderer* r : looks) {
    SCOPED_TRACE(r->gameObject().name());
    ASSERT_NE(r->model, nullptr);
    ASSERT_FALSE(r->model->parts().empty());
    for (const Bounds& b : PartBounds(*r)) {
      // The limits are the walls' inner faces: a wall centred on 14 and 0.3 thick ends at 13.85.
      // The vec2's y holds world z. Height is ignored, so a part hanging over the rooms fails too,
      // while one starting at x = 13.9 passes.
      const bool inside = b.max.x > kInsideMin.x && b.min.x < kInsideMax.x && b.max.z > kInsideMin.y &&
                          b.min.z < kInsideMax.y;
      EXPECT_FALSE(inside) << "a part reaches from (" << b.min.x << ", " << b.min.z << ") to (" << b.max.x << ", "
                           << b.max.z << ")";
    }
  }
}

TEST_F(World1OutdoorsTest, NothingFlatCoversThePondsWater) {
  // The water lies below the ground around it: any patch of colour over it would hide it.
  GameObject& pond = Find("Pond");
  const BoxCollider* water = pond.GetComponent<BoxCollider>();
  ASSERT_NE(water, nullptr);
  const glm::vec3 size = water->size, centre = pond.transform().TransformPoint(water->center);
  const float top = centre.y + 0.5f * size.y;
  const std::vector<MeshRenderer*> shapes = engine->scene().FindObjectsOfType<MeshRenderer>(true);
  int checked = 0;
  for (const MeshRenderer* s : shapes) {
    // Other primitives, such as boxes, are passed over.
    if (s->shape != PrimitiveShape::Plane) continue;
    ++checked;
    const glm::vec3 at = s->transform().TransformPoint(s->offset);
    const glm::vec2 half(0.5f * s->size.x, 0.5f * s->size.z);
    const bool over = at.x - half.x < centre.x + 0.5f * size.x && at.x + half.x > centre.x - 0.5f * size.x &&
                      at.z - half.y < centre.z + 0.5f * size.z && at.z + half.y > centre.z - 0.5f * size.z;
    // Overlap alone is allowed; a plane fails only if it is also higher than the water's top face.
    EXPECT_FALSE(over && at.y > top) << s->gameObject().name() << " lies over the pond";
  }
  EXPECT_GT(checked, 0);
}

TEST_F(World1OutdoorsTest, TheCountrysideMixesItsTreesLooks) {
  std::set<const Model*> models;
  int trees = 0;
  for (const ModelRenderer* r : OutdoorLooks()) {
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    if (r->gameObject().name().rfind("FarTree", 0) != 0) continue;
    ++trees;
    models.insert(r->model);
  }
  EXPECT_GT(trees, 20);
  // Looks are told apart by model pointer, so trees sharing a model count once.
  EXPECT_EQ(models.size(), 3u) << "a row of trees repeats one look";
}

}  // namespace
}  // namespace clinic
