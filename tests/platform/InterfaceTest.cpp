/*
 * Tests the interface layer from layout up to clicks. Anchors, pivots and canvas scale give screen
 * rectangles; the event system looks for raycast targets under the pointer in those rectangles; a
 * press and release over the same button then gives a click. Groups along the way can fade, block
 * or disable what lies below them. Pointer input is scripted through InputScript and takes effect
 * only when a frame is stepped, so tests schedule first, then step, then read the log. Most
 * behaviour is laid out in tables of cases, each run on its own tree or with its values set
 * afresh.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/AssetRegistry.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/EventSystem.h"
#include "platform/animation/IColorTarget.h"
#include "platform/animation/IFillTarget.h"
#include "platform/interface/Image.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/EngineFixture.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rectangle values in the order the tables fill them by position; a field left out keeps its
// default, which together give a centred 100 by 100 widget. The size is added to the span between
// the anchors, so it is the full size when both anchors meet and a negative margin when they are
// apart.
struct Layout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 scale{1.0f};
};

RectTransform& Lay(GameObject& object, const Layout& l) {
  RectTransform* rt = object.GetComponent<RectTransform>();
  // A second call on the same object changes the existing rectangle instead of adding another
  // component.
  if (!rt) rt = &object.AddComponent<RectTransform>();
  rt->Set(l.anchorMin, l.anchorMax, l.pivot, l.position, l.size);
  // Scale is not part of the rectangle values but of the object's transform; z stays 1 so that the
  // matrix can be inverted.
  object.transform().SetLocalScale({l.scale.x, l.scale.y, 1.0f});
  return *rt;
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ".x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ".y";
}

using InterfaceTest = EngineFixture;

// ---------------------------------------------------------------- layout

TEST_F(InterfaceTest, ScaleFactorMatchesTheShorterSides) {
  // The scale is the screen's shorter side over the reference's shorter side, whichever way round
  // each lies, and the canvas size is the screen divided by it. A screen of 540 by 1920 against
  // 1080 by 1920 gives 540 / 1080 = 0.5 and a canvas of 1080 by 3840.
  struct Case {
    glm::ivec2 screen;
    glm::vec2 reference;
    float scale;
    glm::vec2 canvasSize;
  };
  const std::vector<Case> cases = {
      {{1080, 1920}, {1080, 1920}, 1.0f, {1080, 1920}},
      {{720, 1280}, {1080, 1920}, 2.0f / 3.0f, {1080, 1920}},
      {{1440, 2560}, {1080, 1920}, 4.0f / 3.0f, {1080, 1920}},
      {{1080, 2400}, {1080, 1920}, 1.0f, {1080, 2400}},   // a taller phone: more room vertically
      {{1920, 1080}, {1080, 1920}, 1.0f, {1920, 1080}},   // a desktop window, landscape
      {{540, 1920}, {1080, 1920}, 0.5f, {1080, 3840}},
      {{1080, 1920}, {1920, 1080}, 1.0f, {1080, 1920}},   // a landscape reference
  };
  Canvas& canvas = Create("HUD").AddComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>{c.screen.x, c.screen.y}));
    // One canvas serves all cases, so its scale has to follow the current screen size and
    // reference, not values kept from when it was created.
    Input::SetScreenSize(c.screen.x, c.screen.y);
    canvas.referenceResolution = c.reference;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    ExpectNear(canvas.size(), c.canvasSize, "size");
  }
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.constantScaleFactor = 2.5f;
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.5f) << "the screen does not matter";
  // The canvas size is the screen divided by this factor, so a zero must still come out as
  // something positive.
  canvas.constantScaleFactor = 0.0f;
  EXPECT_GT(canvas.scaleFactor(), 0.0f);
}

TEST_F(InterfaceTest, ScreenRectsFollowAnchorsPivotsAndScale) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
    float constantScale;  // 0: scale with the screen
    bool hasParent;
    Layout parent;
    bool plainObjectBetween;
    Layout child;
    glm::vec2 min, max;  // pixels
  };
  // On a 1080 by 1920 screen the anchor point is (540, 960). Half the size to each side gives 440
  // to 640 across and 910 to 1010 up.
  const Layout centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
  // The 720p case shows the scale at work: 720 / 1080 is 2/3, so the left edge 20 becomes 13.33,
  // the right edge 120 becomes 80 and the top edge 80 becomes 53.33.
  const Layout bottomLeft{{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}};
  // The pivot is the widget's own top-right corner, placed at (1080 - 10, 1920 - 20) = (1070,
  // 1900); the rectangle extends left and down from there to (970, 1850).
  const Layout topRight{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}};
  // Anchors spread over the whole parent, so the size is a margin: 1080 - 40 = 1040 wide, from 20
  // to 1060. At 2 pixels a unit the canvas is only 540 units wide, the widget 500, and the result
  // 40 to 1040 in pixels.
  const Layout margins{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}};
  const Layout panel{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}};
  // The panel covers 100 to 500 across and 200 to 500 up, so a 50 unit square in its top-right
  // corner runs from 450 to 500 both ways.
  const Layout panelCorner{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}};
  // In the panel scaled twice, the child starts 90 units left of and below the panel's centre and
  // ends 70 short of it. Doubled, that is 180 and 140 pixels, so x runs from 540 - 180 = 360 to
  // 400. In the mirrored case the edges swap sides, and min and max must still come out in order:
  // 20 - 100 = -80 up to 20. The collapsing case would be 1080 - 2000 = -920 wide and is held at
  // zero width around 540.
  const std::vector<Case> cases = {
      {"centred, fixed size", {1080, 1920}, 0, false, {}, false, centred, {440, 910}, {640, 1010}},
      {"bottom-left corner, pivot at the corner", {1080, 1920}, 0, false, {}, false, bottomLeft, {20, 30}, {120, 80}},
      {"top-right corner, offset inwards", {1080, 1920}, 0, false, {}, false, topRight, {970, 1850}, {1070, 1900}},
      {"stretched with margins", {1080, 1920}, 0, false, {}, false, margins, {20, 50}, {1060, 1870}},
      {"stretched across the top, fixed height", {1080, 1920}, 0, false, {}, false,
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}}, {0, 1720}, {1080, 1920}},
      {"half-size screen", {540, 960}, 0, false, {}, false, centred, {220, 455}, {320, 505}},
      {"720p screen", {720, 1280}, 0, false, {}, false, bottomLeft, {40.0f / 3.0f, 20}, {80, 160.0f / 3.0f}},
      {"landscape window keeps the corner", {1920, 1080}, 0, false, {}, false, topRight, {1810, 1010}, {1910, 1060}},
      {"constant pixel size, 2 pixels a unit", {1080, 1920}, 2, false, {}, false, margins, {40, 100}, {1040, 1820}},
      {"inside a panel", {1080, 1920}, 0, true, panel, false, panelCorner, {450, 450}, {500, 500}},
      {"inside a panel, through a plain object", {1080, 1920}, 0, true, panel, true, panelCorner, {450, 450},
       {500, 500}},
      {"inside a panel scaled twice about its centre", {1080, 1920}, 0, true,
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {2, 2}}, false,
       {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}}, {360, 780}, {400, 820}},
      {"scaled to half about its own pivot", {1080, 1920}, 0, false, {}, false,
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}}, {490, 935}, {590, 985}},
      {"mirrored about its pivot", {1080, 1920}, 0, false, {}, false,
       {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {-1, 1}}, {-80, 30}, {20, 80}},
      {"margins wider than the parent collapse", {1080, 1920}, 0, false, {}, false,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2000, 0}}, {540, 0}, {540, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::SetScreenSize(c.screen.x, c.screen.y);
    GameObject& root = Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    Lay(root, {{0, 0}, {0, 0}, {0, 0}, {5000, 5000}, {1, 1}});  // ignored: a canvas covers the screen
    if (c.constantScale > 0) {
      canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
      canvas.constantScaleFactor = c.constantScale;
    }
    // The variable walks down as levels are added, so the widget hangs under the root, the panel
    // or the group, whichever was made last.
    GameObject* parent = &root;
    if (c.hasParent) {
      parent = &Create("Panel", parent);
      Lay(*parent, c.parent);
    }
    // The group has no rectangle of its own, so the widget must be measured against the panel
    // above it; the expected numbers equal those without the group.
    if (c.plainObjectBetween) parent = &Create("Group", parent);
    GameObject& widget = Create("Widget", parent);
    RectTransform& rt = Lay(widget, c.child);

    const RectTransform::Rect r = rt.screenRect();
    ExpectNear(r.min, c.min, "min");
    ExpectNear(r.max, c.max, "max");
    EXPECT_EQ(rt.canvas(), &canvas);
    // Local and screen points agree, and the rectangle maps onto the screen rectangle.
    ExpectNear(rt.ScreenToLocalPoint(r.center()), rt.rect().center(), "centre in local units");
    // The point lies outside many of these rectangles on purpose: the conversion covers the whole
    // plane, not just the widget. It also works for the collapsed widget, because its size is zero
    // but its scale is not.
    ExpectNear(rt.LocalToScreenPoint(rt.ScreenToLocalPoint({123, 456})), {123, 456}, "round trip");
    // Destroyed at once, so the next case does not run beside this canvas.
    scene().DestroyImmediate(root);
  }
}

TEST_F(InterfaceTest, RectContainsItsMinEdgesButNotItsMaxEdges) {
  // With max edges left out, two rectangles that share an edge never both hold a point on it. It
  // also follows that a rectangle with equal min and max on one axis holds no point.
  const RectTransform::Rect r{{10, 20}, {30, 60}};
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({29.99f, 59.99f}));
  EXPECT_FALSE(r.Contains({30, 40}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.99f, 40}));
  EXPECT_FALSE((RectTransform::Rect{{5, 5}, {5, 9}}).Contains({5, 6})) << "an empty rectangle holds nothing";
}

TEST_F(InterfaceTest, WidgetWithoutACanvasMeasuresAgainstTheScreen) {
  GameObject& loose = Create("Loose");
  RectTransform& rt = Lay(loose, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 40}});
  // Set after the layout, so the rectangle has to be worked out when it is read. Without a canvas
  // one unit is one pixel: the bottom-right anchor gives 720 - 100 = 620 for the left edge.
  Input::SetScreenSize(720, 1280);
  EXPECT_EQ(rt.canvas(), nullptr);
  ExpectNear(rt.screenRect().min, {620, 0}, "min");
  ExpectNear(rt.screenRect().max, {720, 40}, "max");
}

// ---------------------------------------------------------------- pointer over widgets

// A canvas under a plain root, with a panel holding an icon (an image) and a caption (a
// text) at the same place in the middle of the screen.
class WidgetFixture : public EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    // Held open until the tree is complete, so components awaken with their parents, canvas and
    // rectangles already in place.
    scene().BeginBuild();
    root = &Create("UIRoot");
    rootGroup = &root->AddComponent<CanvasGroup>();
    canvasObject = &Create("HUD", root);
    canvas = &canvasObject->AddComponent<Canvas>();
    panel = &Create("Panel", canvasObject);
    Lay(*panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    panelGroup = &panel->AddComponent<CanvasGroup>();
    icon = &Create("Icon", panel);
    Lay(*icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    image = &icon->AddComponent<Image>();
    caption = &Create("Caption", panel);
    // Same rectangle as the icon and a later sibling, so the cases can swap which of the two takes
    // the pointer without moving the test point.
    Lay(*caption, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    text = &caption->AddComponent<Text>();
    // Leaves the icon as the only target in the fixture; switching it off is then enough to clear
    // the middle of the screen.
    text->raycastTarget = false;
    scene().EndBuild();
  }

  // Public, because the case lambdas below change these from outside the class.
  GameObject* root = nullptr;
  CanvasGroup* rootGroup = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  GameObject* panel = nullptr;
  CanvasGroup* panelGroup = nullptr;
  GameObject* icon = nullptr;
  Image* image = nullptr;
  GameObject* caption = nullptr;
  Text* text = nullptr;
};

struct OverCase {
  const char* what;
  // Applied to a freshly built fixture before the one frame the test steps.
  std::function<void(WidgetFixture&, Scene&)> change;
  bool over;
};
// GoogleTest finds this by argument lookup and prints the description when a case fails, instead
// of the bytes of the struct.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.what; }

class PointerOverTest : public WidgetFixture, public ::testing::WithParamInterface<OverCase> {};

TEST_P(PointerOverTest, CountsOnlyLiveRaycastTargetsOfEnabledCanvases) {
  GetParam().change(*this, scene());
  // Some changes, such as Destroy, only take effect at the end of a frame.
  Step();
  const glm::vec2 middle(540, 960);
  EXPECT_EQ(EventSystem::IsPointerOverUI(middle), GetParam().over);
  EXPECT_FALSE(EventSystem::IsPointerOverUI({100, 100})) << "nothing away from the widgets";
  // The icon is 200 wide around 540, so it runs from 440 to 640. The point lies exactly on the max
  // edge, which does not belong to the rectangle.
  EXPECT_FALSE(EventSystem::IsPointerOverUI({640, 960})) << "just past the right edge";
}

// Each case changes as little as it can from the fixture, so a failure points at one condition.
// The pointer counts as over the interface only if the widget, its canvas and every enabled group
// above it allow it; alpha and interactable have no say in that.
const OverCase kOverCases[] = {
    {"as built", [](WidgetFixture&, Scene&) {}, true},
    {"icon inactive", [](WidgetFixture& f, Scene&) { f.icon->SetActive(false); }, false},
    {"panel inactive", [](WidgetFixture& f, Scene&) { f.panel->SetActive(false); }, false},
    {"image disabled", [](WidgetFixture& f, Scene&) { f.image->SetEnabled(false); }, false},
    {"image not a raycast target", [](WidgetFixture& f, Scene&) { f.image->raycastTarget = false; }, false},
    {"image gone", [](WidgetFixture& f, Scene& s) { s.Destroy(*f.icon); }, false},
    {"image without a rect",
     [](WidgetFixture& f, Scene& s) { s.DestroyImmediate(*f.icon->GetComponent<RectTransform>()); }, false},
    {"caption a raycast target instead",
     [](WidgetFixture& f, Scene&) {
       // Shows that a text can take the pointer just as an image does.
       f.image->raycastTarget = false;
       f.text->raycastTarget = true;
     },
     true},
    {"caption a raycast target but disabled",
     [](WidgetFixture& f, Scene&) {
       f.image->raycastTarget = false;
       f.text->raycastTarget = true;
       f.text->SetEnabled(false);
     },
     false},
    {"canvas disabled", [](WidgetFixture& f, Scene&) { f.canvas->SetEnabled(false); }, false},
    {"canvas object inactive", [](WidgetFixture& f, Scene&) { f.canvasObject->SetActive(false); }, false},
    {"canvas disabled and enabled again",
     [](WidgetFixture& f, Scene&) {
       // Turning the canvas back on must bring its widgets back under the pointer, not only set
       // the flag.
       f.canvas->SetEnabled(false);
       f.canvas->SetEnabled(true);
     },
     true},
    {"panel group lets the pointer through", [](WidgetFixture& f, Scene&) { f.panelGroup->blocksRaycasts = false; },
     false},
    {"group above the canvas lets the pointer through",
     [](WidgetFixture& f, Scene&) { f.rootGroup->blocksRaycasts = false; }, false},
    {"a disabled group does not count",
     [](WidgetFixture& f, Scene&) {
       // The switch would let the pointer through, but a group that is off is skipped, so the icon
       // still blocks.
       f.panelGroup->blocksRaycasts = false;
       f.panelGroup->SetEnabled(false);
     },
     true},
    {"a group that is not interactable still blocks",
     [](WidgetFixture& f, Scene&) { f.panelGroup->interactable = false; }, true},
    {"a transparent group still blocks", [](WidgetFixture& f, Scene&) { f.panelGroup->alpha = 0.0f; }, true},
    {"panel is a disabled canvas of its own",
     [](WidgetFixture& f, Scene&) { f.panel->AddComponent<Canvas>().SetEnabled(false); }, false},
    {"panel is an enabled canvas of its own", [](WidgetFixture& f, Scene&) { f.panel->AddComponent<Canvas>(); }, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointerOverTest, ::testing::ValuesIn(kOverCases),
                         [](const ::testing::TestParamInfo<OverCase>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // everything else is dropped: "image gone" becomes "imagegone". Two
                           // descriptions that differ only in spaces or punctuation would clash.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(WidgetFixture, PointerOverUIUsesThisFramesPointerPosition) {
  InputScript& script = engine().Subsystem<InputScript>();
  // Only schedules the move; the pointer gets there when the next frame is stepped.
  script.MoveTo({540, 960});
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  script.MoveTo({10, 10});
  EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the move belongs to the next frame";
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(InterfaceTest, TheTopmostWidgetIsHit) {
  // The return type is spelled out because a plain auto would drop the reference and try to copy
  // the object.
  auto makeCanvas = [&](const char* name, int order) -> GameObject& {
    GameObject& o = Create(name);
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  };
  auto makeImage = [&](const char* name, GameObject& parent, Layout l) -> GameObject& {
    GameObject& o = Create(name, &parent);
    Lay(o, l);
    o.AddComponent<Image>();
    return o;
  };
  const Layout full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  const Layout middle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}};

  // Four widgets overlap at the centre. The test takes the topmost away step by step, so each rule
  // for what lies on top decides one answer: canvas order, then later sibling, then child over
  // parent.
  GameObject& front = makeCanvas("Front", 5);
  GameObject& popup = makeImage("Popup", front, middle);
  GameObject& back = makeCanvas("Back", 0);
  GameObject& backdrop = makeImage("Backdrop", back, full);
  GameObject& badge = makeImage("Badge", backdrop, middle);     // a child, over its parent
  GameObject& sticker = makeImage("Sticker", back, middle);     // a later sibling, over both
  EventSystem& events = engine().Subsystem<EventSystem>();
  const glm::vec2 centre(540, 960);
  const glm::vec2 corner(20, 20);

  EXPECT_EQ(events.Raycast(centre), &popup) << "the higher sorting order, though made first";
  EXPECT_EQ(events.Raycast(corner), &backdrop) << "only the backdrop reaches the corner";
  // Sends the whole front canvas below the back one, although its popup is still there and still a
  // target.
  front.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(events.Raycast(centre), &sticker) << "the later sibling";
  sticker.SetActive(false);
  EXPECT_EQ(events.Raycast(centre), &badge) << "the child over its parent";
  badge.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(events.Raycast(centre), &backdrop);

  front.GetComponent<Canvas>()->sortingOrder = 0;  // equal orders: the later enabled is on top
  EXPECT_EQ(events.Raycast(centre), &backdrop);
  // Front was enabled before Back, so at equal order it lies below. Switching it off and on makes
  // it the one enabled last, which puts it on top without a change to its order.
  Canvas* frontCanvas = front.GetComponent<Canvas>();
  frontCanvas->SetEnabled(false);
  frontCanvas->SetEnabled(true);
  EXPECT_EQ(events.Raycast(centre), &popup);
  popup.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(events.Raycast(centre), &backdrop) << "the pointer passes through to the canvas below";
}

// ---------------------------------------------------------------- buttons

// Two buttons side by side, Buy (with a caption) on the left and Sell on the right; each
// authored click pings a probe, and code listens to each button's event.
class ButtonFixture : public EngineFixture {
 public:
  // Static, so the gesture lambdas, which are handed only the script, can name these points.
  static constexpr glm::vec2 kBuy{300, 960};
  static constexpr glm::vec2 kBuyCaption{300, 1010};  // on the caption, above the button's middle
  static constexpr glm::vec2 kSell{780, 960};
  static constexpr glm::vec2 kOutside{540, 200};

  void SetUp() override {
    EngineFixture::SetUp();
    script = &engine().Subsystem<InputScript>();
    // Till and Till2 stand outside the interface tree; their probes only receive the authored
    // calls and write the Ping lines.
    Probe& buyTarget = AddProbe(Create("Till"), "BuyTarget");
    Probe& sellTarget = AddProbe(Create("Till2"), "SellTarget");
    buyTarget.logFrames = sellTarget.logFrames = false;

    scene().BeginBuild();
    hud = &Create("HUD");
    hud->AddComponent<Canvas>();
    panel = &Create("Panel", hud);
    Lay(*panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    buy = &MakeButton("Buy", {300, 960}, buyTarget);
    GameObject& caption = Create("Caption", &buy->gameObject());
    // Hung from the button's top edge: the button covers 900 to 1020 up, so the caption covers 960
    // to 1020 and 200 to 400 across. The point kBuyCaption at (300, 1010) falls on it.
    Lay(caption, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 60}});
    caption.AddComponent<Text>().text = "Buy";
    sell = &MakeButton("Sell", {780, 960}, sellTarget);
    scene().EndBuild();
    // EndBuild has just awakened the tree, so those lines are dropped here.
    log.Clear();
  }

  // Needs the panel to exist already, since the button is made under it. The image gives the
  // pointer something to hit, and the button on the same object takes the click.
  Button& MakeButton(const char* name, glm::vec2 centre, Probe& target) {
    GameObject& o = Create(name, panel);
    Lay(o, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {300, 120}});
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.Add(target, "Ping");
    // The name is copied into the listener, which lives on with the button after this call has
    // returned.
    b.clicked.Add([n = std::string(name)] { Log(n + ".clicked"); });
    return b;
  }

  // What happened since the last call, but the lifecycle of the probes.
  std::vector<std::string> Clicks() {
    // Taking the lines also empties the log, so two calls in a row never report the same click.
    std::vector<std::string> lines = log.Take();
    // Probes log Start in the first frame stepped, which would otherwise mix with the clicks.
    // Ping, clicked and Update lines pass through.
    std::erase_if(lines, [](const std::string& l) {
      return l.ends_with(".Awake") || l.ends_with(".OnEnable") || l.ends_with(".Start");
    });
    return lines;
  }

  InputScript* script = nullptr;
  GameObject* hud = nullptr;
  GameObject* panel = nullptr;
  Button* buy = nullptr;
  Button* sell = nullptr;
};

struct GestureCase {
  const char* what;
  std::function<void(InputScript&)> gesture;
  std::vector<std::string> clicks;
};
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.what; }

class ClickTest : public ButtonFixture, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ClickTest, ClicksWhenDownAndUpAreOverTheSameButton) {
  GetParam().gesture(*script);
  // One frame more than the last one scheduled, so the final release has been played: with a
  // release at frame 6 as the last entry, seven frames are stepped.
  Step(static_cast<int>(script->lastScheduledFrame()) + 1);
  EXPECT_EQ(Clicks(), GetParam().clicks);
}

// The authored call comes before the code listener. It stands above the table because globals in
// one source are initialised in order, and the table copies it.
const std::vector<std::string> kBuyClick = {"BuyTarget.Ping", "Buy.clicked"};

const GestureCase kGestures[] = {
    {"TapOnBuy", [](InputScript& s) { s.Tap(ButtonFixture::kBuy); }, kBuyClick},
    {"PressHoldRelease",
     [](InputScript& s) {
       // The pointer moves to (340, 980) while held, still inside the button, which covers 150 to
       // 450 across and 900 to 1020 up.
       s.PressAt(1, ButtonFixture::kBuy);
       s.MoveTo(3, ButtonFixture::kBuy + glm::vec2(40, 20));
       s.Release(6);
     },
     kBuyClick},
    {"TapOnTheCaptionClicksItsButton", [](InputScript& s) { s.Tap(ButtonFixture::kBuyCaption); }, kBuyClick},
    {"DownOnBuyUpOnSell", [](InputScript& s) { s.Drag(ButtonFixture::kBuy, ButtonFixture::kSell, 5); }, {}},
    {"DownOnBuyUpOutside", [](InputScript& s) { s.Drag(ButtonFixture::kBuy, ButtonFixture::kOutside, 3); }, {}},
    {"DownOutsideUpOnBuy", [](InputScript& s) { s.Drag(ButtonFixture::kOutside, ButtonFixture::kBuy, 3); }, {}},
    {"OffAndBackOnBeforeTheRelease",
     [](InputScript& s) {
       // Only where the pointer goes down and where it comes up count, so passing over Sell and
       // empty ground in between neither cancels the click nor clicks Sell.
       s.PressAt(1, ButtonFixture::kBuy);
       s.MoveTo(2, ButtonFixture::kSell);
       s.MoveTo(3, ButtonFixture::kOutside);
       s.MoveTo(4, ButtonFixture::kBuy);
       s.Release(5);
     },
     kBuyClick},
    {"TwoTaps",
     [](InputScript& s) {
       // Scheduled two frames apart; the expected lines also fix the order, Sell first.
       s.Tap(1, ButtonFixture::kSell);
       s.Tap(3, ButtonFixture::kBuy);
     },
     {"SellTarget.Ping", "Sell.clicked", "BuyTarget.Ping", "Buy.clicked"}},
};

INSTANTIATE_TEST_SUITE_P(Gestures, ClickTest, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                           // These descriptions hold letters only, so they can serve as test names
                           // unchanged.
                           return std::string(info.param.what);
                         });

TEST_F(ButtonFixture, TheClickComesAtTheReleaseBeforeUpdate) {
  Probe& watcher = AddProbe(Create("Watcher"), "Watcher");
  watcher.logFrames = false;
  // Marks the moment of Update in the log, so the order of click and Update within one frame can
  // be read.
  watcher.onUpdate = [](Probe&) { Log("Watcher.Update"); };
  // Gets the watcher's first frame out of the way before anything is pressed.
  Step();
  log.Clear();
  script->PressAt(buy->gameObject().GetComponent<RectTransform>()->screenRect().center());
  Step();
  EXPECT_THAT(Clicks(), ElementsAre("Watcher.Update")) << "nothing at the press";
  // The button is remembered from the press on, which lets the release be compared with it later.
  EXPECT_EQ(engine().Subsystem<EventSystem>().pressedButton(), buy);
  script->Release();
  Step();
  // Both click lines come before Update in the same frame, so game code already sees the effect of
  // the click in that Update.
  EXPECT_THAT(Clicks(), ElementsAre("BuyTarget.Ping", "Buy.clicked", "Watcher.Update"));
  EXPECT_EQ(engine().Subsystem<EventSystem>().pressedButton(), nullptr);
}

struct StateCase {
  const char* what;
  std::function<void(ButtonFixture&)> change;
  bool clicks;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.what; }

class ButtonStateTest : public ButtonFixture, public ::testing::WithParamInterface<StateCase> {};

// The same flag is expected of the click and of IsInteractable, so the two must agree in every
// state listed.
TEST_P(ButtonStateTest, TakesClicksOnlyWhenInteractable) {
  GetParam().change(*this);
  script->Tap(kBuy);
  // One frame is enough, since the tap goes down and up within it.
  Step();
  EXPECT_EQ(!Clicks().empty(), GetParam().clicks);
  EXPECT_EQ(buy->IsInteractable(), GetParam().clicks);
}

const StateCase kStates[] = {
    {"AsBuilt", [](ButtonFixture&) {}, true},
    {"NotInteractable", [](ButtonFixture& f) { f.buy->interactable = false; }, false},
    {"ButtonDisabled", [](ButtonFixture& f) { f.buy->SetEnabled(false); }, false},
    {"ButtonObjectInactive", [](ButtonFixture& f) { f.buy->gameObject().SetActive(false); }, false},
    {"GroupNotInteractable",
     [](ButtonFixture& f) { f.panel->AddComponent<CanvasGroup>().interactable = false; }, false},
    {"DisabledGroupNotInteractable",
     [](ButtonFixture& f) {
       // With the group switched off its interactable flag is ignored, so the button takes the
       // click.
       CanvasGroup& g = f.panel->AddComponent<CanvasGroup>();
       g.interactable = false;
       g.SetEnabled(false);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(States, ButtonStateTest, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.what); });

TEST_F(ButtonFixture, AGroupThatLetsThePointerThroughTakesNoClick) {
  // Whether the pointer reaches a button and whether the button accepts it are separate questions.
  // This group answers only the first, so IsInteractable stays true while no click arrives.
  panel->AddComponent<CanvasGroup>().blocksRaycasts = false;
  script->Tap(kBuy);
  Step();
  EXPECT_THAT(Clicks(), IsEmpty());
  EXPECT_TRUE(buy->IsInteractable()) << "interactable, just not reachable";
}

TEST_F(ButtonFixture, BecomingNonInteractableWhileHeldCancelsTheClick) {
  script->PressAt(1, kBuy);
  script->Release(3);
  // The first two frames include the press, the next two the release. The button changes in
  // between, so it is asked again at the release and not only when pressed.
  Step(2);
  buy->interactable = false;
  Step(2);
  EXPECT_THAT(Clicks(), IsEmpty());
}

TEST_F(ButtonFixture, AButtonDestroyedByItsOwnClickIsGoneFromTheNextFrame) {
  // Destroying waits for the end of the frame, so the listener added after this one still runs on
  // a live button. From the next frame on the pointer buy must not be used, and the test indeed
  // looks the button up by name.
  buy->clicked.Add([this] { scene().Destroy(buy->gameObject()); });
  buy->clicked.Add([] { Log("after"); });
  script->Tap(kBuy);
  Step();
  EXPECT_THAT(Clicks(), ElementsAre("BuyTarget.Ping", "Buy.clicked", "after"));
  EXPECT_EQ(scene().Find("Buy"), nullptr);
  // The caption went with its parent and the panel has no image or text of its own, so nothing is
  // left under this point.
  EXPECT_FALSE(EventSystem::IsPointerOverUI(kBuy));
  script->Tap(kBuy);
  Step();
  EXPECT_THAT(Clicks(), IsEmpty());
}

TEST_F(ButtonFixture, AnInstantiatedButtonClicksItsOwnCopy) {
  AssetRegistry& assets = AssetRegistry::Instance();
  GameObject& popup = assets.CreateTemplate("Popup");
  Scene& store = assets.templates();
  popup.AddComponent<Canvas>().sortingOrder = 10;
  GameObject& ok = store.CreateObject("Ok", &popup.transform());
  // Anchored to the centre and 600 units down: (540, 960 - 600) = (540, 360), the point tapped
  // below. At 400 by 150 it is well clear of the HUD buttons at height 960.
  Lay(ok, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {400, 150}});
  Image& okImage = ok.AddComponent<Image>();
  // Set through the setter and read back from the copy, to show that state behind methods is
  // copied as well as public fields.
  okImage.SetFillAmount(0.25f);
  Probe& templateProbe = ok.AddComponent<Probe>();
  templateProbe.logFrames = false;
  Button& templateButton = ok.AddComponent<Button>();
  templateButton.onClick.Add(templateProbe, "Ping");
  templateButton.clicked.Add([] { Log("template listener"); });

  GameObject& copy = scene().Instantiate(popup);
  GameObject& copyOk = copy.transform().Find("Ok")->gameObject();
  EXPECT_FLOAT_EQ(copyOk.GetComponent<Image>()->fillAmount(), 0.25f);
  EXPECT_FALSE(copyOk.GetComponent<Button>()->clicked.HasListeners()) << "code listeners are not copied";
  log.Clear();

  script->Tap({540, 360});
  Step();
  // The authored call was turned to the probe on the copied button, so the tap counts there and
  // the template's probe stays at zero.
  EXPECT_EQ(copyOk.GetComponent<Probe>()->counts.ping, 1);
  EXPECT_EQ(templateProbe.counts.ping, 0);
  EXPECT_THAT(log.Matching("listener"), IsEmpty());
  EXPECT_THAT(Clicks(), ElementsAre("Ok.Ping"));
}

// ---------------------------------------------------------------- groups, colour and fill

TEST_F(InterfaceTest, NestedGroupsMultiplyAlphaAndCombineTheirSwitches) {
  struct Case {
    const char* what;
    float outer, inner;
    bool innerEnabled;
    bool outerInteractable, innerInteractable, innerBlocks;
    float alpha;
    bool interactable, blocks;
  };
  // Alphas of the enabled groups are clamped to 0 to 1 and multiplied, and each switch has to be
  // on in all of them. So 0.8 and 0.5 give 0.4, 2 and -1 count as 1 and 0 and give 0, and a
  // disabled inner group leaves just the outer 0.5.
  const std::vector<Case> cases = {
      {"no fading", 1, 1, true, true, true, true, 1, true, true},
      {"both half", 0.5f, 0.5f, true, true, true, true, 0.25f, true, true},
      {"inner disabled counts as absent", 0.5f, 0.1f, false, true, false, false, 0.5f, true, true},
      {"outer not interactable", 0.8f, 0.5f, true, false, true, true, 0.4f, false, true},
      {"inner lets the pointer through", 1, 1, true, true, true, false, 1, true, false},
      {"values outside [0, 1] are clamped", 2.0f, -1.0f, true, true, true, true, 0.0f, true, true},
      {"NaN reads as clear", std::numeric_limits<float>::quiet_NaN(), 1, true, true, true, true, 0.0f, true, true},
  };
  GameObject& outer = Create("Outer");
  CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
  GameObject& middle = Create("Middle", &outer);  // no group of its own
  GameObject& inner = Create("Inner", &middle);
  CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
  GameObject& leaf = Create("Leaf", &inner);
  Image& image = leaf.AddComponent<Image>();
  Text& text = leaf.AddComponent<Text>();
  image.color = {1, 0.5f, 0.25f, 0.8f};
  text.color = {0, 0, 0, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same objects serve every case, so each field is set every time and nothing carries over
    // from the case before.
    outerGroup.alpha = c.outer;
    innerGroup.alpha = c.inner;
    innerGroup.SetEnabled(c.innerEnabled);
    outerGroup.interactable = c.outerInteractable;
    innerGroup.interactable = c.innerInteractable;
    innerGroup.blocksRaycasts = c.innerBlocks;
    EXPECT_NEAR(CanvasGroup::AlphaOf(leaf), c.alpha, 1e-6f);
    EXPECT_EQ(CanvasGroup::InteractableAt(leaf), c.interactable);
    EXPECT_EQ(CanvasGroup::BlocksRaycastsAt(leaf), c.blocks);
    // The widget's own alpha joins the product: with both groups at half it is 0.8 * 0.25 = 0.2.
    EXPECT_NEAR(image.displayColor().w, 0.8f * c.alpha, 1e-6f);
    EXPECT_EQ(glm::vec3(image.displayColor()), glm::vec3(1, 0.5f, 0.25f)) << "only alpha fades";
    EXPECT_NEAR(text.displayColor().w, 0.5f * c.alpha, 1e-6f);
  }
  // The last case leaves NaN in the outer group, which reads as 0.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(outer), 0.0f) << "the outer group alone (NaN)";
  outerGroup.alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(middle), 0.5f) << "groups below do not act upwards";
}

TEST_F(InterfaceTest, AnimationTargetsKeyColourAndFill) {
  GameObject& bar = Create("Bar");
  Image& image = bar.AddComponent<Image>();
  Text& label = bar.AddComponent<Text>();
  IColorTarget* colours[] = {&image, &label};
  // Goes through the interface an animation would use, then checks the public fields, so both ways
  // must reach the same value. The exact comparison holds because the colour is stored unchanged.
  for (IColorTarget* target : colours) {
    target->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(target->GetColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  }
  EXPECT_EQ(image.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(label.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));

  IFillTarget& fill = image;
  EXPECT_FLOAT_EQ(fill.GetFill(), 1.0f) << "full by default";
  // Out-of-range fills are held to 0 to 1. NaN needs care of its own, as each comparison with it
  // is false and a plain clamp would hand it back; it has to read as 0.
  const struct {
    float set, read;
  } fills[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& f : fills) {
    fill.SetFill(f.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), f.read) << "set " << f.set;
    EXPECT_FLOAT_EQ(fill.GetFill(), f.read);
  }
}

}  // namespace
}  // namespace clinic::test
