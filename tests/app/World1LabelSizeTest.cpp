// World 1's texts as a new player sees them on a 540 × 960 phone screen: every label,
// counter and price board stands at least 16 pixels high from the camera that shows it at
// its usual distance, and the boards of pads shared by several areas never show at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"

#include "content/Tuning.h"
#include "core/PooledMonobehaviour.h"
#include "economy/UnlockableArea.h"
#include "platform/base/Maths.h"
#include "platform/input/Input.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

constexpr float kDigitHeight = 0.729f;  // DejaVu Sans: the digits' height, in ems
constexpr float kSmallestPixels = 16.0f;

class LabelWorld : public apptest::FreshWorld {
 public:
  explicit LabelWorld(const std::vector<std::pair<std::string, int>>& save) : FreshWorld(0, save) {
    Load();
    engine_->Subsystem<Input>().Resize(540, 960);
    for (int i = 0; i < 3; ++i) engine_->Frame(1.0 / 60);
  }
};

bool Under(const GameObject& o, const char* name) {
  for (const Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject().name() == name) return true;
  }
  return false;
}

// How high the digits of `text` stand on the screen from `camera`, in pixels.
float DigitPixels(const Text& text, const Canvas& canvas, const Camera& camera) {
  const RectTransform* rt = text.rectTransform();
  const glm::vec2 middle = rt ? rt->screenRect().center() : 0.5f * canvas.size();
  const glm::vec3 at = canvas.CanvasToWorldPoint(middle, &camera);
  const glm::vec3 up = camera.transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const float metres = static_cast<float>(text.fontSize) * canvas.worldScale * kDigitHeight;
  const glm::vec3 low = camera.WorldToScreenPoint(at - 0.5f * metres * up);
  const glm::vec3 high = camera.WorldToScreenPoint(at + 0.5f * metres * up);
  EXPECT_GT(low.z, 0.0f);
  return std::abs(high.y - low.y);
}

TEST(World1LabelSizeTest, EveryWorldLabelIsAtLeastSixteenPixelsHighAt540x960) {
  LabelWorld world({});  // a first launch: the intro is there too
  Scene& scene = world.engine().scene();
  // The game camera as the rig holds it, over whatever the label stands on.
  GameObject& eye = scene.CreateObject("MeasuringCamera");
  eye.transform().SetRotation(Maths::Euler({content::kCamera.pitch, 0.0f, 0.0f}));
  Camera& game = eye.AddComponent<Camera>();
  game.fieldOfView = 55.0f;
  GameObject* cinematicNode = scene.Find("CinematicCamera");
  ASSERT_NE(cinematicNode, nullptr);
  const Camera* cinematic = cinematicNode->GetComponent<Camera>();
  ASSERT_NE(cinematic, nullptr);

  int measured = 0;
  int boardLines = 0;
  float smallest = 1e9f;
  std::string smallestName;
  for (const Text* text : scene.FindObjectsOfType<Text>(true)) {
    // Spare pooled pieces (the screen counter's slots) wait in their pool, off every canvas.
    const PooledMonobehaviour* pooled = text->GetComponentInParent<PooledMonobehaviour>();
    if (pooled && pooled->inPool()) continue;
    const Canvas* canvas = Canvas::Of(text->gameObject());
    ASSERT_NE(canvas, nullptr) << text->gameObject().name();
    if (!canvas->worldSpace()) continue;
    const glm::vec3 at = canvas->transform().position();
    const Camera* camera = cinematic;  // the intro's lines are seen from its own camera
    if (!Under(text->gameObject(), "Intro")) {
      eye.transform().SetPosition(glm::vec3(at.x, 0.0f, at.z) +
                                  glm::vec3(0.0f, content::kCamera.height, -content::kCamera.back));
      camera = &game;
    }
    const float pixels = DigitPixels(*text, *canvas, *camera);
    ++measured;
    if (Under(text->gameObject(), "PriceBoard")) ++boardLines;
    const std::string name = canvas->gameObject().name() + "/" + text->gameObject().name();
    EXPECT_GE(pixels, kSmallestPixels) << name << " \"" << text->text << "\"";
    if (pixels < smallest) {
      smallest = pixels;
      smallestName = name;
    }
  }
  // Boards of pads not open yet hold no lines until their pad asks for its price.
  EXPECT_GT(measured, 30) << "the piles, the open boards, the signs and the intro's lines";
  EXPECT_GE(boardLines, 2) << "the lines of the first pads' boards";
  std::cout << "smallest label: " << smallestName << " at " << smallest << " px\n";
}

// Areas sharing a pad open one after the other: whatever is bought, at most one board of a
// shared pad is shown.
TEST(World1LabelSizeTest, SharedPadsShowOneBoardAtATime) {
  const auto bought = [](std::initializer_list<const char*> ids) {
    std::vector<std::pair<std::string, int>> save{{"SeenIntro", 0}};
    for (const char* id : ids) save.emplace_back(std::string("World_1") + id + "Cash", 0);
    return save;
  };
  const std::vector<std::vector<std::pair<std::string, int>>> saves = {
      bought({}),
      bought({"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier", "Area_Plants", "Area_Decor1",
              "Area_Waiting1"}),
      bought({"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier", "Area_Plants", "Area_Decor1",
              "Area_Decor2", "Area_Waiting1", "Area_SyrupLine", "Area_WardC", "Area_Waiting2"}),
  };
  for (size_t i = 0; i < saves.size(); ++i) {
    LabelWorld world(saves[i]);
    for (const std::vector<const char*>& shared :
         {std::vector<const char*>{"Area_Decor1", "Area_Decor2"},
          std::vector<const char*>{"Area_Waiting1", "Area_Waiting2", "Area_Waiting3"}}) {
      int shown = 0;
      for (const char* id : shared) {
        GameObject* area = world.engine().scene().Find(id);
        ASSERT_NE(area, nullptr) << id;
        const Transform* pad = area->transform().Find("Pad");
        ASSERT_NE(pad, nullptr) << id;
        for (const Transform* child : pad->children()) {
          if (child->gameObject().name() == "PriceBoard" && child->gameObject().activeInHierarchy()) {
            ++shown;
          }
        }
      }
      EXPECT_LE(shown, 1) << "save " << i << ", pad of " << shared.front();
    }
  }
}

}  // namespace
}  // namespace clinic
