/*
 * Runs the on-screen guidance widgets in a small scene and checks what the player would see: edge
 * arrows toward off-screen targets, a pointer kept inside a panel area, and a glow band sweeping
 * over renderers. Each fixture sets the screen size and a camera tagged MainCamera, wires a
 * component by hand and keeps raw pointers to the parts. The tests then move a node, change the
 * shared list or start a sweep, and step frames before reading positions, alphas or colours. Arrow
 * assignment, by contrast, is read straight after a list change, because the manager reacts to the
 * change itself and not to the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/ScriptableTransform.h"
#include "core/ScriptableTransformList.h"
#include "platform/input/Input.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/time/Time.h"
#include "ui/GlowLine.h"
#include "ui/OffscreenTarget.h"
#include "ui/OffscreenTargets.h"
#include "ui/PointerPanel.h"
#include "ui/UITargetManager.h"
#include "ui/UITargeter.h"
#include "ui/SceneFixture.h"

namespace clinic {
namespace {

// A portrait phone (a 1080 × 1920 canvas), a camera at the origin looking along +z, the
// shared target list and a manager with `arrows` pooled arrows (each an arrow graphic and
// an icon).
class TargetArrowsTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetScreenSize(1080, 1920);
    // The list is registered under the name the helpers use, so OffscreenTargets::Add, which is
    // handed no list, reaches the same one that MakeManager gives to the manager.
    list = &AssetRegistry::Instance().Add<ScriptableTransformList>(OffscreenTargets::kListName);
    GameObject& cam = Make("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    canvasNode = &Make("Canvas");
    canvasNode->AddComponent<Canvas>();
  }

  // Builds one manager with its arrows under the canvas. Each slot carries the position and alpha,
  // its Head child turns, and its Icon child shows the picture. The canvas from SetUp must exist
  // first. The list may already hold nodes, since the manager picks them up when it is woken at
  // the end.
  UITargetManager& MakeManager(int arrows) {
    GameObject& node = engine->scene().CreateObject("Arrows", &canvasNode->transform());
    node.SetActive(false);  // built whole, then woken, as the content does
    UITargetManager& m = node.AddComponent<UITargetManager>();
    m.targets = list;
    for (int i = 0; i < arrows; ++i) {
      GameObject& slot = engine->scene().CreateObject("Arrow" + std::to_string(i), &node.transform());
      slot.AddComponent<RectTransform>();
      slot.AddComponent<CanvasGroup>();
      GameObject& head = engine->scene().CreateObject("Head", &slot.transform());
      head.AddComponent<RectTransform>();
      head.AddComponent<Image>();
      GameObject& mark = engine->scene().CreateObject("Icon", &slot.transform());
      mark.AddComponent<RectTransform>();
      UITargeter& t = slot.AddComponent<UITargeter>();
      t.rotator = Ref<Transform>(&head.transform());
      t.icon = Ref<Image>(&mark.AddComponent<Image>());
      m.targetersList.push_back(Ref<UITargeter>(&t));
      // The manager takes arrows out of targetersList as it hands them out, so the tests keep
      // their own pointers here, in creation order, to tell which arrow went where.
      all.push_back(&t);
    }
    node.SetActive(true);
    return m;
  }

  static float Alpha(const UITargeter& t) { return t.GetComponent<CanvasGroup>()->alpha; }
  static glm::vec2 Place(const UITargeter& t) { return t.GetComponent<RectTransform>()->anchoredPosition; }
  // The direction is read from the rotator, which is the Head child, and not from the slot that
  // holds the position.
  static glm::vec3 Pointing(const UITargeter& t) { return t.rotator->up(); }
  static bool Shown(const UITargeter& t) { return t.gameObject().activeSelf(); }

  ScriptableTransformList* list = nullptr;
  Camera* camera = nullptr;
  GameObject* canvasNode = nullptr;
  std::vector<UITargeter*> all;
};

// With one arrow and one target, the table moves the target around the camera and reads the arrow
// after a single frame. The expected places lie on an ellipse with half axes of 432 and 768 units,
// which is 0.8 of the half canvas: 0.8 × 540 and 0.8 × 960.
TEST_F(TargetArrowsTest, AnArrowSitsOnTheEllipseTowardAnOffScreenTargetAndPointsAtIt) {
  UITargetManager& manager = MakeManager(1);
  GameObject& target = Make("Target");
  list->Add(&target.transform());
  UITargeter& arrow = *all[0];
  // Assignment has already happened here although no frame has run since the target was listed.
  ASSERT_EQ(manager.TargeterOf(&target.transform()), &arrow);
  ASSERT_TRUE(Shown(arrow));
  struct Case {
    const char* what;
    glm::vec3 at;
    glm::vec2 place;    // canvas units from the centre
    glm::vec3 pointing; // the arrow's up
  };
  // The first four cases hit the ends of the two axes, where a swapped axis or a wrong sign shows
  // at once. The last one has negative depth, where a plain perspective divide flips the sign of x
  // and would send the arrow to the left.
  const Case cases[] = {
      {"straight to the right", {100, 0, 10}, {432, 0}, {1, 0, 0}},
      {"straight above", {0, 100, 10}, {0, 768}, {0, 1, 0}},
      {"to the left", {-100, 0, 10}, {-432, 0}, {-1, 0, 0}},
      {"below", {0, -100, 10}, {0, -768}, {0, -1, 0}},
      // Behind the camera and to its right: the arrow leans right, not to the mirrored left.
      {"behind, to the right", {100, 0, -10}, {432, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target.transform().SetPosition(c.at);
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(arrow), 1.0f);
    EXPECT_NEAR(Place(arrow).x, c.place.x, 0.5f);
    EXPECT_NEAR(Place(arrow).y, c.place.y, 0.5f);
    // Both vectors have unit length, so their dot product is the cosine of the angle between them;
    // within 1e-4 of 1 means less than about 0.8 degrees apart.
    EXPECT_NEAR(glm::dot(Pointing(arrow), c.pointing), 1.0f, 1e-4f);
  }

  // Up and to the right, off the top right corner: on the ellipse at the direction of the
  // target from the centre, pointing from there at the target.
  target.transform().SetPosition(camera->ViewportToWorldPoint({2.0f, 1.5f, 10.0f}));
  Frames(1);
  // Viewport (2.0, 1.5) lies (1.5, 1.0) screens from the centre at (0.5, 0.5), so s is (1620,
  // 1920) canvas units. Its direction d is about (0.645, 0.764), which puts the arrow at c, about
  // (279, 587).
  const glm::vec2 s(1.5f * 1080, 1.0f * 1920);
  const glm::vec2 d = glm::normalize(s);
  const glm::vec2 c(432 * d.x, 768 * d.y);
  EXPECT_NEAR(Place(arrow).x, c.x, 0.5f);
  EXPECT_NEAR(Place(arrow).y, c.y, 0.5f);
  // The arrow must aim from its own place and not from the centre. Here s − c is about (1341,
  // 1333), roughly 45 degrees above the horizontal, while the line from the centre rises at
  // roughly 50 degrees, so the tolerance tells the two apart.
  EXPECT_NEAR(glm::dot(Pointing(arrow), glm::vec3(glm::normalize(s - c), 0)), 1.0f, 1e-4f);
}

TEST_F(TargetArrowsTest, TheArrowFadesWhileTheTargetIsInViewAndComesBackWhenItLeaves) {
  MakeManager(1);
  GameObject& target = Make("Target", {0, 0, 10});
  list->Add(&target.transform());
  UITargeter& arrow = *all[0];
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(arrow), 0.0f) << "in the middle of the view";
  // The left border itself still counts as in view, and so does a point just inside the right one.
  // Together with 1.01 below, this pins the switch to the screen's edge, with no margin wider than
  // a hundredth of the screen.
  for (const float x : {0.0f, 0.999f}) {
    target.transform().SetPosition(camera->ViewportToWorldPoint({x, 0.5f, 10.0f}));
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(arrow), 0.0f) << "at viewport x " << x;
  }
  target.transform().SetPosition(camera->ViewportToWorldPoint({1.01f, 0.5f, 10.0f}));
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(arrow), 1.0f) << "just past the right edge";
  target.transform().SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(arrow), 0.0f) << "back in view";
  // Fading must not give the arrow back: if it did, a waiting target could take it and this one
  // would have none on leaving the view.
  EXPECT_TRUE(Shown(arrow)) << "still assigned, only transparent";
}

// Follows two arrows through four targets. The manager keeps a free list, targetersList, and a
// queue of waiting targets; a freed arrow serves the queue first and joins the free list when
// nobody waits. No frames are run, so each expectation sees the direct effect of the list change
// before it.
TEST_F(TargetArrowsTest, ArrowsAreHandedOutFirstFreeFirstAndExtraTargetsWaitTheirTurn) {
  UITargetManager& manager = MakeManager(2);
  std::vector<GameObject*> targets;
  for (int i = 0; i < 4; ++i) targets.push_back(&Make(("T" + std::to_string(i)).c_str(), {100.0f, 0, 10}));
  for (GameObject* t : targets) list->Add(&t->transform());
  EXPECT_EQ(manager.TargeterOf(&targets[0]->transform()), all[0]);
  EXPECT_EQ(manager.TargeterOf(&targets[1]->transform()), all[1]);
  EXPECT_EQ(manager.TargeterOf(&targets[2]->transform()), nullptr);
  EXPECT_EQ(manager.waiting(), 2u);
  EXPECT_TRUE(manager.targetersList.empty());

  // The first target's arrow goes straight to the longest-waiting target.
  list->Remove(&targets[0]->transform());
  // T2 and T3 were waiting, in that order, so T2 gets the arrow that T0 gave up and T3 is left as
  // the one still waiting.
  EXPECT_EQ(manager.TargeterOf(&targets[2]->transform()), all[0]);
  EXPECT_EQ(manager.waiting(), 1u);
  // A waiting target taken off the list no longer waits.
  list->Remove(&targets[3]->transform());
  EXPECT_EQ(manager.waiting(), 0u);
  // The queue is empty by now, so this arrow has nobody to go to and takes the other path, hidden
  // and back on the free list.
  list->Remove(&targets[1]->transform());
  EXPECT_FALSE(Shown(*all[1])) << "a freed arrow hides";
  ASSERT_EQ(manager.targetersList.size(), 1u);
  EXPECT_EQ(manager.targetersList[0].get(), all[1]) << "and goes to the end of the free list";

  // Listed twice: one arrow, kept until the last entry goes; an unknown node changes nothing.
  list->Add(&targets[1]->transform());
  list->Add(&targets[1]->transform());
  EXPECT_EQ(manager.TargeterOf(&targets[1]->transform()), all[1]);
  EXPECT_TRUE(manager.targetersList.empty());
  list->Remove(&targets[1]->transform());
  EXPECT_EQ(manager.TargeterOf(&targets[1]->transform()), all[1]);
  // T0 left the list earlier, so this removal finds no entry. It must not free the arrow T1 still
  // holds through its second entry.
  list->Remove(&targets[0]->transform());
  list->Remove(&targets[1]->transform());
  EXPECT_EQ(manager.TargeterOf(&targets[1]->transform()), nullptr);
  EXPECT_EQ(manager.targetersList.size(), 1u);
}

// Destroying a listed node without removing it first must have the same effect as a removal: its
// entry goes and its arrow moves on to the waiting target. Unlike a removal, this is given frames
// to take effect.
TEST_F(TargetArrowsTest, ADestroyedTargetGivesItsArrowBackAndLeavesTheList) {
  UITargetManager& manager = MakeManager(1);
  GameObject& doomed = Make("Doomed", {100, 0, 10});
  GameObject& next = Make("Next", {-100, 0, 10});
  list->Add(&doomed.transform());
  list->Add(&next.transform());
  engine->scene().Destroy(doomed);
  Frames(2);
  EXPECT_EQ(manager.TargeterOf(&next.transform()), all[0]) << "the waiting target takes the arrow";
  ASSERT_EQ(list->Values.size(), 1u);
  EXPECT_EQ(list->Values[0].get(), &next.transform());
  Frames(1);
  EXPECT_LT(Place(*all[0]).x, 0.0f) << "now pointing left, at the new target";
}

TEST_F(TargetArrowsTest, NodesListedBeforeTheManagerExistsGetArrows) {
  GameObject& early = Make("Early", {100, 0, 10});
  list->Add(&early.transform());
  UITargetManager& manager = MakeManager(2);
  // The node was listed while no manager was there to hear it, so the arrow can come only from the
  // manager reading the list's present content as it wakes.
  EXPECT_EQ(manager.TargeterOf(&early.transform()), all[0]);
  EXPECT_FALSE(Shown(*all[1]));
}

// Registration through the helpers is tied to the node's active state: deactivating the node takes
// it off the list and activating it lists it again, without a further call to Add. Remove then
// ends it, and the arrow goes back to the free list.
TEST_F(TargetArrowsTest, TheRegistrationHelpersFollowTheNodeAndShowItsIcon) {
  UITargetManager& manager = MakeManager(2);
  Sprite& waste = AssetRegistry::Instance().Add<Sprite>("WasteIcon");
  GameObject& pack = Make("Pack", {100, 0, 10});
  OffscreenTargets::Add(&pack.transform(), &waste);
  UITargeter* arrow = manager.TargeterOf(&pack.transform());
  ASSERT_NE(arrow, nullptr);
  Frames(1);
  EXPECT_EQ(arrow->icon->sprite.get(), &waste);
  EXPECT_TRUE(arrow->icon->gameObject().activeSelf());

  // A pooled pack put away and brought back.
  pack.SetActive(false);
  EXPECT_EQ(manager.TargeterOf(&pack.transform()), nullptr);
  EXPECT_TRUE(list->Values.empty());
  pack.SetActive(true);
  EXPECT_NE(manager.TargeterOf(&pack.transform()), nullptr);

  OffscreenTargets::Remove(&pack.transform());
  EXPECT_EQ(manager.TargeterOf(&pack.transform()), nullptr);
  EXPECT_EQ(manager.targetersList.size(), 2u);

  // Added again without an icon: a bare arrow.
  OffscreenTargets::Add(&pack.transform(), nullptr);
  arrow = manager.TargeterOf(&pack.transform());
  ASSERT_NE(arrow, nullptr);
  Frames(1);
  // The icon object from the earlier registration must be switched off, or the arrow would go on
  // showing the old picture for a target that has none.
  EXPECT_FALSE(arrow->icon->gameObject().activeSelf());
  EXPECT_EQ(list->Values.size(), 1u) << "one entry, however often it is added";
}

// The pointer in a 600 × 1000 area in the middle of a portrait phone's canvas; the player
// on the shared node.
class PointerPanelTest : public SceneFixture {
 protected:
  // Sets the pointer up as a child of the area, so its anchored position can be compared with the
  // area's bounds of ±300 and ±500 units. The pointer starts inactive, so a test that finds it
  // shown knows that the pop-up did it.
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetScreenSize(1080, 1920);
    GameObject& cam = Make("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    GameObject& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& node = engine->scene().CreateObject("Panel", &canvas.transform());
    GameObject& areaNode = engine->scene().CreateObject("Area", &node.transform());
    RectTransform& area = areaNode.AddComponent<RectTransform>();
    area.sizeDelta = {600, 1000};
    GameObject& pointerNode = engine->scene().CreateObject("Pointer", &areaNode.transform());
    RectTransform& pointer = pointerNode.AddComponent<RectTransform>();
    GameObject& iconNode = engine->scene().CreateObject("Icon", &pointerNode.transform());
    playerNode = &Make("Player", {0, 0, 0});
    player = &AssetRegistry::Instance().Add<ScriptableTransform>("Player");
    player->SetTransform(&playerNode->transform());
    panel = &node.AddComponent<PointerPanel>();
    panel->player = player;
    panel->pointerArea = Ref<RectTransform>(&area);
    panel->pointer = Ref<RectTransform>(&pointer);
    panel->PointerGraphics = Ref<RectTransform>(&iconNode.AddComponent<RectTransform>());
    panel->limitDistance = {3, 3};
    pointerNode.SetActive(false);
  }
  bool PointerShown() const { return panel->pointer->gameObject().activeSelf(); }

  Camera* camera = nullptr;
  GameObject* playerNode = nullptr;
  ScriptableTransform* player = nullptr;
  PointerPanel* panel = nullptr;
};

// The table covers a point inside, a point exactly on a corner, and points past one or both
// bounds. Each axis is clamped by itself, so (-900, 2000) becomes (-300, 500) and does not slide
// along its direction. The z is dropped even where x and y pass unchanged, as with the 7 in the
// first case.
TEST_F(PointerPanelTest, ThePositionIsClampedIntoTheArea) {
  struct Case {
    glm::vec3 in, out;
  };
  const Case cases[] = {
      {{100, -200, 7}, {100, -200, 0}}, {{900, 0, 0}, {300, 0, 0}}, {{-900, 2000, 0}, {-300, 500, 0}},
      {{300, -500, 0}, {300, -500, 0}}, {{-301, -501, 0}, {-300, -500, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 got = panel->PositionClamper(c.in);
    EXPECT_FLOAT_EQ(got.x, c.out.x);
    EXPECT_FLOAT_EQ(got.y, c.out.y);
    EXPECT_FLOAT_EQ(got.z, 0.0f);
  }
}

TEST_F(PointerPanelTest, ThePointerLeansTowardAFarTargetAndHidesNearIt) {
  GameObject& target = Make("Target", {100, 0, 10});
  PointerPanel::PointerPopUp(&target.transform());
  EXPECT_TRUE(PointerShown());
  Frames(1);
  EXPECT_TRUE(PointerShown()) << "the player is far along x";
  EXPECT_NEAR(panel->pointer->anchoredPosition.x, 300.0f, 1e-3f) << "at the area's right edge";
  EXPECT_NEAR(panel->pointer->anchoredPosition.y, 0.0f, 1e-3f);
  EXPECT_NEAR(panel->pointer->transform().up().x, 1.0f, 1e-4f) << "leaning right";
  EXPECT_NEAR(panel->PointerGraphics->transform().up().y, 1.0f, 1e-4f) << "the icon stays upright";

  // Within 3 of the target in both x and z: hidden; 3.5 away along z only: shown.
  for (const auto& [at, shown] : std::vector<std::pair<glm::vec3, bool>>{
           {{98, 0, 8}, false}, {{102.9f, 5, 12.9f}, false}, {{100, 0, 13.5f}, true}, {{96.5f, 0, 10}, true}}) {
    // The distance is taken per axis and ignores height: the second position is 5 above the target
    // but 2.9 away in x and in z, so the pointer hides. Being beyond 3 on either axis is enough to
    // show it, and the last two positions try one axis each.
    playerNode->transform().SetPosition(at);
    Frames(1);
    EXPECT_EQ(PointerShown(), shown) << at.x << ", " << at.z;
  }

  PointerPanel::PointerPopDown();
  EXPECT_FALSE(PointerShown());
  // The player goes back to where the pointer showed before, so a panel still updating would bring
  // it up again on the next frame.
  playerNode->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_FALSE(PointerShown()) << "no updates after the pop-down";
}

// Uses no fixture, so there is no panel in a scene. The instance must also read as empty when
// panel tests ran earlier in the same process.
TEST(PointerPanelStatics, WithoutAPanelThePopCallsDoNothing) {
  PointerPanel::PointerPopUp(nullptr);
  PointerPanel::PointerPopDown();
  EXPECT_FALSE(PointerPanel::instance);
}

// Three boxes in a row, left to right, seen by a camera straight ahead.
class GlowLineTest : public SceneFixture {
 protected:
  // Places the parts at x = -2, 0 and 2. Their own glow is red alone and the line's is green
  // alone, so Lit, which reads green, measures just what the sweep adds. The parent is inactive
  // while GlowLine is added, so that IncludeChildren and the rest are set before it wakes.
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetScreenSize(1000, 1000);
    GameObject& cam = Make("Camera", {0, 0, -10});
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    GameObject& thing = Make("Thing");
    for (int i = 0; i < 3; ++i) {
      GameObject& part = engine->scene().CreateObject("Part" + std::to_string(i), &thing.transform());
      part.transform().SetPosition({static_cast<float>(i) * 2.0f - 2.0f, 0, 0});
      MeshRenderer& r = part.AddComponent<MeshRenderer>();
      r.SetColor("_EmissionColor", {0.1f, 0, 0, 1});
      parts.push_back(&r);
    }
    thing.SetActive(false);
    line = &thing.AddComponent<GlowLine>();
    line->IncludeChildren = true;
    line->Duration = 1.0f;
    line->glowColor = {0, 1, 0};
    thing.SetActive(true);
  }
  float Lit(int i) const { return parts[static_cast<size_t>(i)]->GetColor("_EmissionColor").y; }

  std::vector<MeshRenderer*> parts;
  GlowLine* line = nullptr;
};

// Samples the sweep frame by frame and keeps, for each part, its brightest value and the first
// frame that reached it; rising peak frames prove the direction. The limit of 120 frames ends the
// loop if a sweep never finishes.
TEST_F(GlowLineTest, ABandSweepsAcrossThePartsOverTheDurationThenAllIsAsBefore) {
  ASSERT_EQ(line->rendererCount(), 3u);
  EXPECT_EQ(line->Glowmat().ScreenBound, glm::vec4(0.0f));
  line->Glow();
  std::vector<int> peakFrame(3, -1);
  std::vector<float> peak(3, 0.0f);
  glm::vec2 lastOffset = line->Glowmat().GlowTexOffset;
  EXPECT_GT(lastOffset.x, 0.95f);
  EXPECT_LT(lastOffset.y, -0.95f);
  int frame = 0;
  for (; line->sweeping() && frame < 120; ++frame) {
    for (int i = 0; i < 3; ++i) {
      if (Lit(i) > peak[static_cast<size_t>(i)]) {
        peak[static_cast<size_t>(i)] = Lit(i);
        peakFrame[static_cast<size_t>(i)] = frame;
      }
    }
    const glm::vec4 bound = line->Glowmat().ScreenBound;
    EXPECT_LT(bound.x, bound.y) << "the first part's rectangle on the screen";
    // Read before the frame is stepped, so after the loop it holds the last offset seen during the
    // sweep. An even run from 1 to -1 in 60 frames moves 0.033 a frame, so that value may fall one
    // step short of -1, which the tolerance of 0.05 allows.
    lastOffset = line->Glowmat().GlowTexOffset;
    Frames(1);
  }
  EXPECT_NEAR(frame, 60, 2) << "about one second";
  EXPECT_NEAR(lastOffset.x, -1.0f, 0.05f);
  EXPECT_NEAR(lastOffset.y, 1.0f, 0.05f);
  EXPECT_LT(peakFrame[0], peakFrame[1]);
  EXPECT_LT(peakFrame[1], peakFrame[2]) << "the band travels left to right";
  for (int i = 0; i < 3; ++i) EXPECT_GT(peak[static_cast<size_t>(i)], 0.5f) << "part " << i << " lit up";
  EXPECT_EQ(line->Glowmat().ScreenBound, glm::vec4(0.0f));
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(parts[static_cast<size_t>(i)]->GetColor("_EmissionColor").x, 0.1f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Lit(i), 0.0f) << "its own glow back";
}

TEST_F(GlowLineTest, TheSpaceKeyStartsASweepAndDisablingEndsIt) {
  engine->Subsystem<Input>().QueueKeyDown(Key::Space);
  Frames(1);
  engine->Subsystem<Input>().QueueKeyUp(Key::Space);
  EXPECT_TRUE(line->sweeping());
  RunFor(0.5);
  line->Glow();  // takes over: still one sweep, the own glow kept from before
  RunFor(0.3);
  // At most 0.8 s have passed, so the one-second sweep is cut off midway. Had the second Glow
  // taken the half-lit colours for the parts' own, some green would be left here.
  line->SetEnabled(false);
  EXPECT_FALSE(line->sweeping());
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Lit(i), 0.0f);
  EXPECT_EQ(line->Glowmat().ScreenBound, glm::vec4(0.0f));
}

}  // namespace
}  // namespace clinic
