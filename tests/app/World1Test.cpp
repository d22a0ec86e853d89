// World 1 run headless from its start: the floor plan stands, the intro plays on the first
// launch, the drag prompt starts play and the player walks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "camera/DragTutorial.h"
#include "camera/IntroManager.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "core/ScriptableEvent.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"
#include "player/PlayerController.h"
#include "workers/NavmeshMovement.h"

namespace clinic {
namespace {

class World1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    Prefs::SetStore(store.get());
    content::RegisterAll();
  }
  void TearDown() override {
    engine.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  void Launch() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->SetSceneList(content::SceneList());
    ASSERT_TRUE(engine->LoadScene(LevelLoad::StartScene));
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine->Frame(1.0 / 60);
  }
  GameObject* Find(const char* name) { return engine->scene().Find(name); }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine;
};

TEST_F(World1Test, TheFirstLaunchPlaysTheIntroThenTheDragPromptStartsPlay) {
  Launch();
  ASSERT_NE(Find("CinematicCamera"), nullptr);
  EXPECT_EQ(Find("GameCamera"), nullptr) << "the game camera waits while the intro plays";
  GameObject* patient = Find("Patient");
  ASSERT_NE(patient, nullptr);
  const glm::vec3 start = patient->transform().position();

  Seconds(5.0f);
  EXPECT_GT(glm::length(patient->transform().position() - start), 5.0f) << "the patient walked in";
  EXPECT_EQ(Prefs::GetInt("SeenIntro", 1), 1) << "written only after the hand-over";

  Seconds(25.0f);
  EXPECT_EQ(Prefs::GetInt("SeenIntro", 1), 0);
  ASSERT_NE(Find("GameCamera"), nullptr);
  EXPECT_EQ(Find("CinematicCamera"), nullptr);
  ASSERT_NE(Find("DragPrompt"), nullptr) << "the prompt is up";
  GameObject* player = Find("Player");
  ASSERT_NE(player, nullptr);

  int starts = 0;
  AssetRegistry::Instance().Find<ScriptableEvent>("GameStart")->Event.Add([&] { ++starts; });
  const glm::vec3 before = player->transform().position();
  InputScript& input = engine->Subsystem<InputScript>();
  const glm::vec2 centre(Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f);
  input.Drag(centre, centre + glm::vec2(0, 150), 60);  // the first touch starts play, then walk up
  Seconds(1.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Find("DragPrompt"), nullptr) << "the prompt is gone";
  const glm::vec3 moved = player->transform().position() - before;
  EXPECT_GT(moved.z, 1.0f) << "dragging up walks away from the camera";
  EXPECT_NEAR(player->transform().position().y, 0.0f, 0.3f);
}

TEST_F(World1Test, ATapAfterTheFirstLineSkipsTheIntroToTheSamePrompt) {
  // The full intro, to compare with.
  Launch();
  Seconds(30.0f);
  ASSERT_NE(Find("DragPrompt"), nullptr);
  const glm::vec3 fullPlayer = Find("Player")->transform().position();

  store = PreferenceStore::InMemory();
  Prefs::SetStore(store.get());
  Launch();
  InputScript& input = engine->Subsystem<InputScript>();
  const glm::vec2 centre(Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f);
  int frames = 0;
  while (!Find("PatientLine") && frames < 20 * 60) {
    engine->Frame(1.0 / 60);
    ++frames;
  }
  ASSERT_NE(Find("PatientLine"), nullptr) << "the first line opens";
  input.Tap(input.NextFrame(), centre);
  Seconds(1.5f);
  EXPECT_EQ(Prefs::GetInt("SeenIntro", 1), 0);
  EXPECT_NE(Find("DragPrompt"), nullptr) << "the prompt is up";
  EXPECT_NE(Find("GameCamera"), nullptr);
  EXPECT_EQ(Find("CinematicCamera"), nullptr);
  EXPECT_EQ(Find("Patient"), nullptr) << "the actors are hidden";
  EXPECT_EQ(Find("Doctor"), nullptr);
  ASSERT_NE(Find("Player"), nullptr);
  EXPECT_LE(glm::distance(Find("Player")->transform().position(), fullPlayer), 0.01f) << "the player at its place";
  EXPECT_FALSE(Find("Player")->GetComponent<PlayerController>()->plugged()) << "held until the first touch";
}

TEST_F(World1Test, LaterLaunchesShowThePromptAtOnce) {
  Prefs::SetInt("SeenIntro", 0);
  Launch();
  engine->Frame(1.0 / 60);
  EXPECT_NE(Find("DragPrompt"), nullptr);
  EXPECT_NE(Find("GameCamera"), nullptr);
  EXPECT_EQ(Find("CinematicCamera"), nullptr);
  EXPECT_EQ(Find("Patient"), nullptr) << "the actors are hidden";
}

TEST_F(World1Test, TheFloorPlanIsWalkableAroundTheFurniture) {
  Prefs::SetInt("SeenIntro", 0);
  Launch();
  engine->Frame(1.0 / 60);
  // From the street through the entrance to the far side of a ward bed (patients walk onto
  // their beds: the beds are no obstacle, the desks are).
  ASSERT_TRUE(NavMesh::SamplePosition({-9, 0, -16}, 1.0f).has_value());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-9, 0, -16}, {-4, 0, 12}, path));  // past the check-in desk, behind a bed
  ASSERT_GE(path.corners.size(), 3u) << "the way bends around the furniture";
  EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  EXPECT_NEAR(glm::length(path.corners.back() - glm::vec3(-4, 0, 12)), 0.0f, 0.3f);
  EXPECT_FALSE(NavMesh::SamplePosition({-9, 0, -10.5f}, 0.05f).has_value()) << "the check-in desk stands there";
}

// Headless, the looks are only state: no model of world 1 is authored or read and no mesh
// made, while every model renderer, shown or still hidden, names its model. (Models and
// meshes live for the whole program: one made by an earlier test in this process is only
// held to not being read again.)
TEST_F(World1Test, HeadlessRunsBuildNoModels) {
  Prefs::SetInt("SeenIntro", 0);
  std::vector<bool> madeBefore;
  for (uint32_t id = Mesh::kFirstId; Mesh::ById(id) != nullptr; ++id) madeBefore.push_back(Mesh::ById(id)->made());
  const uint64_t asked = Model::PartsAsked();
  Launch();
  Seconds(2.0f);
  EXPECT_EQ(Model::PartsAsked(), asked) << "a model's parts were read headless";
  int renderers = 0;
  for (GameObject* o : engine->scene().AllObjects(true)) {
    std::vector<ModelRenderer*> looks;
    o->GetComponents(looks);
    for (ModelRenderer* r : looks) {
      ++renderers;
      ASSERT_NE(r->model, nullptr) << o->name();
      if (asked == 0) {
        EXPECT_FALSE(r->model->authored()) << r->model->name();
      }
    }
  }
  for (uint32_t id = Mesh::kFirstId; Mesh::ById(id) != nullptr; ++id) {
    const size_t i = id - Mesh::kFirstId;
    if (i >= madeBefore.size() || !madeBefore[i]) {
      EXPECT_FALSE(Mesh::ById(id)->made()) << Mesh::ById(id)->name();
    }
  }
  RecordProperty("model_renderers", renderers);
}

// No two flat patches of world 1 lie in one plane where they overlap (they would flicker
// through each other), nor on a floor slab's top; the areas still for sale included.
TEST_F(World1Test, NoTwoFloorLayersShareAPlane) {
  Prefs::SetInt("SeenIntro", 0);
  Launch();
  engine->Frame(1.0 / 60);
  struct Layer {
    std::string name;
    float y;
    glm::vec2 lo, hi;
  };
  std::vector<Layer> layers;
  for (GameObject* o : engine->scene().AllObjects(true)) {
    std::vector<MeshRenderer*> shapes;
    o->GetComponents(shapes);
    for (const MeshRenderer* r : shapes) {
      const glm::mat4& m = o->transform().localToWorldMatrix();
      const bool flat = r->shape == PrimitiveShape::Plane;
      const bool slab = r->shape == PrimitiveShape::Box && r->size.x >= 2.0f && r->size.z >= 2.0f;
      if (!flat && !slab) continue;
      if (std::abs(m[0][1]) > 1e-4f || std::abs(m[2][1]) > 1e-4f) continue;  // tilted: not a floor layer
      const glm::vec3 centre(m * glm::vec4(r->offset + glm::vec3(0.0f, flat ? 0.0f : 0.5f * r->size.y, 0.0f), 1.0f));
      const glm::vec3 half = 0.5f * glm::abs(glm::vec3(m * glm::vec4(r->size, 0.0f)));
      layers.push_back({o->name(), centre.y, {centre.x - half.x, centre.z - half.z}, {centre.x + half.x, centre.z + half.z}});
    }
  }
  ASSERT_GT(layers.size(), 10u);
  for (size_t i = 0; i < layers.size(); ++i) {
    for (size_t j = i + 1; j < layers.size(); ++j) {
      const Layer &a = layers[i], &b = layers[j];
      const glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
      const bool overlap = hi.x - lo.x > 0.01f && hi.y - lo.y > 0.01f;
      EXPECT_FALSE(overlap && std::abs(a.y - b.y) < 0.004f)
          << a.name << " and " << b.name << " lie in one plane at y " << a.y << " where they overlap";
    }
  }
}

// A pad's disc grows while the player stands on it and settles back after; its paying zone
// keeps its size throughout.
TEST_F(World1Test, APadsDiscGrowsUnderThePlayer) {
  Prefs::SetInt("SeenIntro", 0);
  Prefs::SetInt("World_1TutorialKey", 1);  // every pad of the first areas on sale from the start
  Launch();
  Seconds(0.5f);
  UnlockableArea* pad = nullptr;
  for (UnlockableArea* a : engine->scene().FindObjectsOfType<UnlockableArea>()) {
    if (a->content && a->content->activeInHierarchy()) pad = a;
  }
  ASSERT_NE(pad, nullptr) << "no pad on sale at the start";
  Transform* disc = pad->content->transform().Find("Disc");
  ASSERT_NE(disc, nullptr);
  const glm::vec3 zone = pad->content->transform().localScale();
  GameObject* player = Find("Player");
  ASSERT_NE(player, nullptr);
  const glm::vec3 away = player->transform().position();
  EXPECT_FLOAT_EQ(disc->localScale().x, 1.0f);
  player->transform().SetPosition(pad->content->transform().position());
  Seconds(0.05f);
  EXPECT_GT(disc->localScale().x, 1.0f);
  EXPECT_EQ(pad->content->transform().localScale(), zone) << "the zone does not grow";
  player->transform().SetPosition(away);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(disc->localScale().x, 1.0f);
}

TEST_F(World1Test, TheStartScreenTapOpensTheLoadingScreenWhichOpensTheWorld) {
  for (int level : {1, 0, 5}) {
    SCOPED_TRACE(level);
    Prefs::SetInt("LN", level);  // any level number opens the one world there is
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->SetSceneList(content::SceneList());
    ASSERT_TRUE(engine->LoadScene(0));
    engine->Frame(1.0 / 60);
    ASSERT_NE(Find("StartContent"), nullptr) << "the start screen greets the player";
    EXPECT_EQ(engine->activeSceneName(), "Start");
    InputScript& input = engine->Subsystem<InputScript>();
    input.Tap({Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f});
    Seconds(1.0f);  // the loading bar fills first
    EXPECT_EQ(engine->activeSceneName(), "World_1");
    EXPECT_NE(Find("Player"), nullptr);
  }
}

}  // namespace
}  // namespace clinic
