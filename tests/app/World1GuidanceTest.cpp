// World 1's guidance on the screen: the HUD's four screen-edge arrows take the nodes put on
// the shared target list, and the camera rig swaps its view on the S key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraSwap.h"
#include "content/Content.h"
#include "content/Icons.h"
#include "core/LevelLoad.h"
#include "platform/base/Statics.h"
#include "platform/input/Input.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "core/ScriptableBool.h"
#include "platform/scene/AssetRegistry.h"
#include "ui/OffscreenTargets.h"
#include "ui/UITargetManager.h"

namespace clinic {
namespace {

// Runs the launch scene in an engine of its own for each test and checks its guidance through live
// components. The fixture starts from clean statics and an in-memory store, loads the scene and
// lets it run for half a second; the tests then act through the shared target list or queued key
// input and read the result off the scene. Statics are shared by the whole process, so they are
// reset both before and after each test.
class World1GuidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    Prefs::SetStore(store.get());
    content::RegisterAll();
    // No litter: its packs take arrows of their own while they lie off the screen.
    AssetRegistry::Instance().Find<ScriptableBool>("TrashSpawnAllowed")->SetValue(false);
    engine = std::make_unique<Engine>();
    engine->SetSceneList(content::SceneList());
    ASSERT_TRUE(engine->LoadScene(LevelLoad::StartScene));
    Seconds(0.5f);
  }
  // The engine goes first, while the statics and the store its objects may still use are in place.
  // Prefs was given a bare pointer, so it lets go of the store before the fixture frees it.
  void TearDown() override {
    engine.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  // Steps whole frames at 60 a second and drops any fraction: 0.5 gives 30 frames, 0.1 gives 6.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine->Frame(1.0 / 60);
  }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine;
};

TEST_F(World1GuidanceTest, FourArrowsPointAtFarNodesFromInsideTheScreen) {
  GameObject* holder = engine->scene().Find("TargetArrows");
  ASSERT_NE(holder, nullptr);
  UITargetManager* manager = holder->GetComponent<UITargetManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->targetersList.size(), 4u);

  // Far away on all sides of the clinic, and one more than there are arrows.
  const glm::vec3 spots[] = {{60, 0, 0}, {-60, 0, 0}, {0, 0, 60}, {0, 0, -60}, {60, 0, 60}};
  // Kept in the order they are added: the first four are expected to hold the arrows and the fifth
  // to wait.
  std::vector<GameObject*> marks;
  for (const glm::vec3& at : spots) {
    GameObject& m = engine->scene().CreateObject("Mark");
    m.transform().SetPosition(at);
    OffscreenTargets::Add(&m.transform(), content::IconSprite("Herb"));
    marks.push_back(&m);
  }
  Seconds(0.1f);
  // Five marks less four arrows leaves one, which holds only if nothing else in the scene is
  // asking for an arrow.
  EXPECT_EQ(manager->waiting(), 1u);
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  for (int i = 0; i < 4; ++i) {
    UITargeter* arrow = manager->TargeterOf(&marks[static_cast<size_t>(i)]->transform());
    ASSERT_NE(arrow, nullptr) << i;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(arrow->gameObject()), 1.0f) << i;
    const RectTransform::Rect r = arrow->GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.min.x, 0.0f) << i;
    EXPECT_LE(r.max.x, w) << i;
    EXPECT_GE(r.min.y, 0.0f) << i;
    EXPECT_LE(r.max.y, h) << i;
  }
  OffscreenTargets::Remove(&marks[0]->transform());
  // No frame runs after the removal, so the arrow must change hands within the Remove call itself.
  EXPECT_NE(manager->TargeterOf(&marks[4]->transform()), nullptr) << "the waiting node takes the freed arrow";
}

TEST_F(World1GuidanceTest, ShiftAndSSwapTheGameCameraToAParallelViewAndBack) {
  GameObject* rig = engine->scene().Find("CameraRig");
  ASSERT_NE(rig, nullptr);
  CameraSwap* swap = rig->GetComponent<CameraSwap>();
  ASSERT_NE(swap, nullptr);
  ASSERT_NE(swap->cam(), nullptr);
  // One full key stroke over two frames: both keys go down in the first and up in the second, so
  // the next call starts with them released.
  const auto press = [&] {
    Input& input = engine->Subsystem<Input>();
    input.QueueKeyDown(Key::LeftShift);
    input.QueueKeyDown(Key::S);
    engine->Frame(1.0 / 60);
    input.QueueKeyUp(Key::S);
    input.QueueKeyUp(Key::LeftShift);
    engine->Frame(1.0 / 60);
  };
  press();
  EXPECT_TRUE(swap->cam()->orthographic);
  press();
  EXPECT_FALSE(swap->cam()->orthographic);
}

}  // namespace
}  // namespace clinic
