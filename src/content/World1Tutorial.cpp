/*
 * Builds the first-play tutorial of world 1 as scene objects: one root with the manager, the
 * ground guidance under it, a card on the screen canvas, and one child object per step. Parts
 * finds objects that already stand in the scene, small helpers make the visuals, and Step appends
 * each new step to the manager's list, so the order of calls in the builder is the order of that
 * list. The named objects must exist before the builder runs, since each lookup happens once,
 * during the build.
 */
#include "content/World1Tutorial.h"

#include <string>
#include <string_view>

#include "activities/TrashCan.h"
#include "content/Assets.h"
#include "content/Icons.h"
#include "content/SceneBuilder.h"
#include "content/ShopReopenHint.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "customers/CustomerSpawner.h"
#include "customers/Reception.h"
#include "economy/CashStack.h"
#include "economy/ShopButton.h"
#include "economy/UnlockableArea.h"
#include "platform/animation/Animation.h"
#include "platform/base/ContentError.h"
#include "platform/interface/Button.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "production/Factory.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "tutorial/CashPickTutorial.h"
#include "tutorial/CookTutorial.h"
#include "tutorial/CustomerTutorial.h"
#include "tutorial/DispenceTrash_Tutorial.h"
#include "tutorial/Hoarder_Tutorial.h"
#include "tutorial/ReceptionTutorial.h"
#include "tutorial/SausageBlock.h"
#include "tutorial/ShopButtonBuy.h"
#include "tutorial/ShopButton_Tutorial.h"
#include "tutorial/TrashSpawnBlock.h"
#include "tutorial/TutorialCustomerBlock.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPanel.h"
#include "tutorial/UnlockAreaTutorial.h"
#include "ui/ShopOpenButton.h"

namespace clinic::content {
namespace {

constexpr glm::vec4 kGuide{1.0f, 0.62f, 0.1f, 1.0f};  // the line, the arrow and the hints: warm orange
constexpr glm::vec4 kInk{0.13f, 0.15f, 0.22f, 1.0f};

// What the steps work on, found by name once the world stands. A name that is missing is a
// content error, and the steps that need it are left out.
class Parts {
 public:
  explicit Parts(Scene& scene) : scene_(scene) {}
  // The named object's T, hidden or not (the shop's rows and a ward's plates are hidden
  // while the world is built).
  template <class T>
  T* Get(std::string_view name) {
    // The search goes on past a matching name that has no T, so objects of other kinds may share a
    // name; the first one that carries a T wins.
    for (GameObject* o : scene_.AllObjects(true)) {
      if (o->name() != name) continue;
      if (T* c = o->GetComponent<T>()) return c;
    }
    // The caller gets null together with a message naming the part; the shop block tests for null
    // before it dereferences anything.
    ContentError::Report("Tutorial", "the tutorial needs " + std::string(name));
    return nullptr;
  }

 private:
  Scene& scene_;
};

// The arrow that bounces over a step's point: a bright cone pointing down on a short shaft.
const Model& GuideArrowModel() {
  // Built once, on the first call, and then shared by reference. The cone is turned half round to
  // point down; centred at 0.4 and 0.8 tall, it reaches up to 0.8, where the shaft, centred at
  // 1.15 and 0.7 tall, begins.
  static const Model m("GuideArrow", [](Model& m) {
    m.Add(PrimitiveShape::Cone, {0.9f, 0.8f, 0.9f}, {0.0f, 0.4f, 0.0f}, kGuide).Turn({180.0f, 0.0f, 0.0f}).NoShadow();
    m.Add(PrimitiveShape::Cylinder, {0.36f, 0.7f, 0.36f}, {0.0f, 1.15f, 0.0f}, kGuide).NoShadow();
  });
  return m;
}

// The guidance in the world: the line on the ground and the marker on the step's point,
// with the arrow bouncing over it.
void Guidance(SceneBuilder& b, TutorialManager& manager) {
  // The line and the marker hang under the manager's object, and the manager is handed references
  // to both. Two positions make one straight segment; its end points are not set here.
  GameObject& lineNode = b.Object("TutorialLine", {}, &manager.gameObject());
  LineRenderer& line = lineNode.AddComponent<LineRenderer>();
  line.width = 0.4f;
  line.color = kGuide;
  line.SetPositionCount(2);
  manager.ArrowLine = Ref<LineRenderer>(&line);

  GameObject& marker = b.Object("TutorialMarker", {}, &manager.gameObject());
  SpriteRenderer& ring = marker.AddComponent<SpriteRenderer>();
  ring.sprite = Ref<const Sprite>(IconSprite("PadRing"));
  ring.color = kGuide;
  manager.AreaObject = Ref<SpriteRenderer>(&ring);

  // As a child of the marker the arrow moves with it, and its heights are measured from the
  // marker.
  GameObject& arrow = b.Object("TutorialArrow", {0.0f, 2.6f, 0.0f}, &marker);
  b.Look(arrow, GuideArrowModel());
  Animation& bounce = arrow.AddComponent<Animation>();
  AnimationClip clip("Bounce", 0.9f);
  clip.loop = true;
  // The curve drives the arrow's own height, so its first key repeats the 2.6 the object is placed
  // at. It rises by 0.6 in 0.45 seconds and falls back in the same time; equal first and last keys
  // let the loop run without a jump.
  clip.SetCurve("", AnimationClip::Property::PositionY,
                AnimationCurve::Smooth({{0.0f, 2.6f}, {0.45f, 3.2f}, {0.9f, 2.6f}}));
  bounce.clips = {clip};
  bounce.playAutomatically = true;
  manager.AreaObjectArrow = Ref<GameObject>(&arrow);
}

// The card near the top of the screen, between the counters and the level badge and clear
// of the middle, where a finger goes down to steer (on a wide screen too): the step's
// icon, what to do, and a bar with the count so far. It opens with a pop, pulses on
// progress and shrinks away at the step's end; a tap sends the camera to the step.
void Card(SceneBuilder& b, GameObject& hud) {
  // The panel component goes on this outer node and the card below is its content. The closing
  // clip deactivates only the card, so the node that carries the component stays active.
  GameObject& panelNode = b.Object("TutorialPanel", {}, &hud);
  GameObject& card = b.Object("TutorialCard", {}, &panelNode);
  card.AddComponent<RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-10, -300}, {680, 150});
  Image& back = card.AddComponent<Image>();
  back.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  back.color = {1.0f, 0.99f, 0.95f, 0.96f};
  // The icon, the texts and the bar images below switch raycasts off, which leaves the card's back
  // to take the taps for this button.
  card.AddComponent<Button>();

  GameObject& iconNode = b.Object("Icon", {}, &card);
  iconNode.AddComponent<RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {104, 104});
  Image& icon = iconNode.AddComponent<Image>();
  icon.raycastTarget = false;

  GameObject& textNode = b.Object("Description", {}, &card);
  // The text starts at 132, which clears the icon's right edge (16 + 104 = 120) by 12. Its width
  // is the card's 680 less 150, so it ends at 662, inside the card.
  textNode.AddComponent<RectTransform>().Set({0, 0.45f}, {1, 1}, {0, 0.5f}, {132, -4}, {-150, -8});
  Text& text = textNode.AddComponent<Text>();
  text.fontSize = 44;
  text.color = kInk;
  text.alignment = Text::Alignment::MiddleLeft;
  text.raycastTarget = false;

  GameObject& barBack = b.Object("BarBack", {}, &card);
  // Shares the description's left edge at 132, but takes 260 off the card's width, leaving a bar
  // of 420 and room on the right for the count.
  barBack.AddComponent<RectTransform>().Set({0, 0}, {1, 0.45f}, {0, 0.5f}, {132, 8}, {-260, -30});
  Image& groove = barBack.AddComponent<Image>();
  groove.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  groove.color = {0.85f, 0.86f, 0.88f, 1};
  groove.raycastTarget = false;
  GameObject& barNode = b.Object("Bar", {}, &barBack);
  barNode.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  Image& bar = barNode.AddComponent<Image>();
  bar.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  bar.color = {0.35f, 0.75f, 0.4f, 1};
  // A filled image shows progress by its fill amount, so the rectangle can stay stretched over the
  // whole groove.
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.raycastTarget = false;

  GameObject& countNode = b.Object("Count", {}, &card);
  countNode.AddComponent<RectTransform>().Set({1, 0}, {1, 0.45f}, {1, 0.5f}, {-20, 10}, {120, 0});
  Text& count = countNode.AddComponent<Text>();
  count.fontSize = 44;
  count.color = kInk;
  count.raycastTarget = false;

  using P = AnimationClip::Property;
  Animation& anim = card.AddComponent<Animation>();
  AnimationClip open("TutPanel_Open", 0.3f);
  AnimationClip progress("TutPanel_Progress", 0.3f);
  AnimationClip complete("TutPanel_Complete", 0.3f);
  // Both axes get the same keys, so the card keeps its proportions. The progress clip starts and
  // ends at scale 1 and can be replayed without a jump; the closing clip leaves the scale at 0,
  // which the opening clip overrides from its first key, 0.3.
  for (P axis : {P::ScaleX, P::ScaleY}) {
    open.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 0.3f}, {0.2f, 1.08f}, {0.3f, 1.0f}}));
    progress.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.12f, 1.1f}, {0.3f, 1.0f}}));
    complete.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.1f, 1.1f}, {0.3f, 0.0f}}));
  }
  // Held at 1 through the clip so that the shrinking stays visible; hiding the card any earlier
  // would cut the animation off.
  AnimationCurve away = AnimationCurve::Constant(0.0f, 0.3f, 1.0f);
  away.AddKey(0.3f, 0.0f);  // hidden once shrunk
  complete.SetCurve("", P::Active, away);
  anim.clips = {open, progress, complete};

  TutorialPanel& panel = panelNode.AddComponent<TutorialPanel>();
  panel.content = Ref<GameObject>(&card);
  panel.stepIcon = {Ref<Image>(&icon)};
  panel.description_txt = {Ref<Text>(&text)};
  panel.fillBar = Ref<Image>(&bar);
  panel.fillBar_txt = Ref<Text>(&count);
}

// A bright arrow bouncing down onto a button of the screen: what to tap next. Hidden until
// its step shows it.
GameObject& Hint(SceneBuilder& b, GameObject& button) {
  // Anchored to the middle of the button's top edge with its own pivot at the bottom, so it stands
  // just above the button whatever the button's size, and is hidden along with it.
  GameObject& hint = b.Object("TutorialHand", {}, &button);
  hint.AddComponent<RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 6}, {110, 110});
  Text& mark = hint.AddComponent<Text>();
  mark.text = "\u25BC";
  mark.fontSize = 96;
  mark.color = kGuide;
  mark.outlineColor = {0.45f, 0.25f, 0.0f, 0.9f};
  mark.outlineWidth = 3.0f;
  mark.raycastTarget = false;
  Animation& anim = hint.AddComponent<Animation>();
  AnimationClip clip("Bounce", 0.7f);
  clip.loop = true;
  // The keys are offsets from the button's top edge: the resting 6 repeats the position set above,
  // and the peak of 36 lifts the mark by 30.
  clip.SetCurve("", AnimationClip::Property::PositionY, AnimationCurve::Smooth({{0.0f, 6.0f}, {0.35f, 36.0f}, {0.7f, 6.0f}}));
  anim.clips = {clip};
  anim.playAutomatically = true;
  hint.SetActive(false);
  return hint;
}

// Makes a child object with the step component T and appends it to the manager's list. Callers
// fill in the fields afterwards; the list holds a reference to the component, so it sees those
// later values. Inserting or moving a call shifts the index of each step after it.
template <class T>
T& Step(SceneBuilder& b, GameObject& parent, TutorialManager& manager, std::string name) {
  T& step = b.Object(std::move(name), {}, &parent).AddComponent<T>();
  manager.TutorialTargets.push_back(Ref<Component>(&step));
  return step;
}

}  // namespace

// Creates the manager first because the guidance, the card's steps and the shop hint all attach to
// it or its object; the steps then follow in playing order.
void BuildWorld1Tutorial(SceneBuilder& b, GameObject& hud) {
  Parts parts(b.scene());
  GameObject& root = b.Object("Tutorial");
  TutorialManager& manager = root.AddComponent<TutorialManager>();
  manager.gameStartEvent = &Asset<ScriptableEvent>("GameStart");
  manager.Player = &Asset<ScriptableTransform>("Player");
  manager.perTutorialDelay = 0.8f;
  manager.tutorialSaveOffset = 1;
  manager.EventIndexOffset = 0;
  manager.AdActivationStep = 19;
  Guidance(b, manager);
  Card(b, hud);

  // `id` names the area object in the scene, while `eventName` serves both as the step's event
  // name and as the end of its object name: "Area_WardA" with "WardA" gives "Step_WardA".
  const auto area = [&](const char* id, const char* eventName, const char* what, const char* icon) {
    UnlockAreaTutorial& s = Step<UnlockAreaTutorial>(b, root, manager, std::string("Step_") + eventName);
    s.targetArea = Ref<UnlockableArea>(parts.Get<UnlockableArea>(id));
    s.type = TutorialType::LineArrow;
    s.eventName = eventName;
    s.description = what;
    s.tutIcon = Ref<const Sprite>(IconSprite(icon));
  };
  // One step at an item pile: `pick` true means taking from it, false means putting onto it. A
  // pile used twice yields two step objects with the same name, such as "Step_Pick_GauzePile", so
  // tell steps apart by their place in the list, not by name.
  const auto pile = [&](const char* name, bool pick, int count, const char* what, const char* icon,
                        bool waitForFill = false, bool camFocus = false) {
    Hoarder_Tutorial& s = Step<Hoarder_Tutorial>(b, root, manager, std::string("Step_") + (pick ? "Pick_" : "Drop_") + name);
    s.target = Ref<ItemHoarder>(parts.Get<ItemHoarder>(name));
    s.pick = pick;
    s.requiredCount = count;
    s.description = what;
    s.Icon = Ref<const Sprite>(IconSprite(icon));
    s.waitForFill = waitForFill;
    s.camFocus = camFocus;
  };

  area("Area_BandageTable", "BandageTable", "Build the bandage table", "Bandage");
  Step<SausageBlock>(b, root, manager, "Step_Truck").target = Ref<HoarderTruckFill>(parts.Get<HoarderTruckFill>("TruckLine"));
  // The same count runs through the first round: 4 gauze picked up, 4 bandages made, 4 picked up
  // and 4 shelved. Change these together, or a later step may ask for more than the earlier ones
  // had the player prepare.
  pile("GauzePile", true, 4, "Pick up the gauze", "Gauze", true, true);
  CookTutorial& cook = Step<CookTutorial>(b, root, manager, "Step_Cook");
  cook.targetFactory = Ref<Factory>(parts.Get<Factory>("BandageTable"));
  cook.requiredCount = 4;
  cook.description = "Make bandages";
  cook.tutIcon = Ref<const Sprite>(IconSprite("Bandage"));
  pile("BandageTable_Product", true, 4, "Pick up the bandages", "Bandage");
  pile("BandageShelf_Pile", false, 4, "Stock the shelf", "Bandage");
  area("Area_WardA", "WardA", "Open the ward", "Bed");
  CustomerTutorial& patients = Step<CustomerTutorial>(b, root, manager, "Step_Patients");
  patients.targetSpawner = Ref<CustomerSpawner>(parts.Get<CustomerSpawner>("CustomerSpawner"));
  patients.customerCount = 3;
  patients.TutIcon = Ref<const Sprite>(IconSprite("Sick"));
  // The shared bool is fetched by asset name, so this string has to match the one used by whatever
  // reads the bool.
  Step<TutorialCustomerBlock>(b, root, manager, "Step_MorePatients").spawnCustomer =
      &Asset<ScriptableBool>("CustomerSpawnAllowed");
  // The second round works with 3 throughout, matching the three patients above and the three
  // check-outs below. It names only the gauze and the shelf, with no separate steps for the making
  // in between.
  pile("GauzePile", true, 3, "Get more gauze", "Gauze");
  pile("BandageShelf_Pile", false, 3, "Restock the shelf", "Bandage");
  ReceptionTutorial& desk = Step<ReceptionTutorial>(b, root, manager, "Step_CheckOut");
  desk.targetRecepetion = Ref<Reception>(parts.Get<Reception>("CheckOutDesk"));
  desk.customerCount = 3;
  desk.TutIcon = Ref<const Sprite>(IconSprite("Cash"));
  CashPickTutorial& cash = Step<CashPickTutorial>(b, root, manager, "Step_Cash");
  cash.targetStack = Ref<CashStack>(parts.Get<CashStack>("Stack_Checkout"));
  cash.targetCashAmount = 30;
  cash.TutIcon = Ref<const Sprite>(IconSprite("Cash"));
  pile("Plate0", true, 2, "Clean the bed", "Waste", true);
  DispenceTrash_Tutorial& bin = Step<DispenceTrash_Tutorial>(b, root, manager, "Step_Trash");
  bin.target = Ref<TrashCan>(parts.Get<TrashCan>("TrashCan"));
  bin.Count = 7;
  bin.tutorialIcon = Ref<const Sprite>(IconSprite("Waste"));
  // This is the bool the litter ticker waits on before asking for packs, and its step stands after
  // the trash can's, when the player has already been shown where waste goes.
  Step<TrashSpawnBlock>(b, root, manager, "Step_Litter").canSpawn = &Asset<ScriptableBool>("TrashSpawnAllowed");
  area("Area_PillLab", "PillLab", "Open the pill lab", "Pill");

  // The shop: a hint on its button and one on the row to buy, then one on the next row and
  // one on the close button.
  ShopOpenButton* open = parts.Get<ShopOpenButton>("ShopOpenButton");
  // All four lookups run before the test below, so one build reports each missing name and not
  // just the first.
  ShopButton* carry = parts.Get<ShopButton>("PlayerCarry");
  ShopButton* speed = parts.Get<ShopButton>("PlayerSpeed");
  Button* close = parts.Get<Button>("CloseBtn");
  // The shop steps come as a pair or not at all. Without them the list has 18 steps and not 20,
  // and the cashier moves from index 19 to 17.
  if (open && carry && speed && close && carry->BuyBtn && speed->BuyBtn) {
    GameObject& openHint = Hint(b, open->gameObject());
    // This hint is handed to the shop's open button, not to a step, unlike the hints on the open
    // and close buttons, which the upgrade step holds.
    open->tutorialObjects.push_back(Ref<GameObject>(&Hint(b, carry->BuyBtn->gameObject())));
    GameObject& closeHint = Hint(b, close->gameObject());
    ShopButton_Tutorial& upgrade = Step<ShopButton_Tutorial>(b, root, manager, "Step_Shop");
    upgrade.targetButton = Ref<ShopOpenButton>(open);
    upgrade.targetUpgrade = Ref<ShopButton>(carry);
    upgrade.tut_icon = Ref<const Sprite>(IconSprite("Bandage"));
    upgrade.HandTutorial = Ref<GameObject>(&openHint);
    upgrade.closeBtn = Ref<Button>(close);
    upgrade.closeBtn_tutorial = Ref<GameObject>(&closeHint);
    // The second purchase uses the same close button as the step before it, but gets a hint only
    // for its own row.
    ShopButtonBuy& buy = Step<ShopButtonBuy>(b, root, manager, "Step_Speed");
    buy.targetButton = Ref<ShopButton>(speed);
    buy.tutorialObject = Ref<GameObject>(&Hint(b, speed->BuyBtn->gameObject()));
    buy.closeBtn = Ref<Button>(close);
    // A helper on the root, not a step: it is absent from the manager's list and only refers to
    // the speed step. It gets its own hint on the open button, separate from the upgrade step's,
    // so the two can be shown and hidden independently.
    ShopReopenHint& reopen = root.AddComponent<ShopReopenHint>();
    reopen.step = Ref<Component>(&buy);
    reopen.hint = Ref<GameObject>(&Hint(b, open->gameObject()));
  }
  // Kept outside the shop block so that it closes the list whether or not the shop steps were
  // added.
  area("Area_Cashier", "Cashier", "Hire a cashier", "Cash");
}

}  // namespace clinic::content
