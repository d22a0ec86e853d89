/*
 * Turns one table of upgrades into the shop's canvas: a button that opens it and a window with
 * three tabs, whose pages hold a row per table entry. A row is wired to the shared value it sets,
 * the inventory that pays and the shared bool that makes it available, so the shop and the
 * machines meet through named assets and not through direct calls. BuildWorld1Shop makes the
 * panel, then the pages, then the rows, which need a page as parent. World1ShopCashSpent reads the
 * same table, so the prices shown and the prices counted stay in step.
 */
#include "content/World1Shop.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/Assets.h"
#include "content/Icons.h"
#include "content/World1Places.h"
#include "economy/CashBtn.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "economy/ShopButton_Intsetter.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "ui/ShopOpenButton.h"
#include "ui/FitToCanvas.h"
#include "ui/ShoppingPanel.h"
#include "ui/UpgradeEffect.h"

namespace clinic::content {
namespace {

// ---- The designer's numbers for the shop. ----

enum class Tab { Player, Clinic, Staff };
// Indexed by the value of Tab, as are the pages and row counters in BuildWorld1Shop, so the names
// must keep the order of the enum. A new tab also needs the loop bound and the rows array there
// raised from 3.
constexpr std::string_view kTabNames[] = {"Player", "Clinic", "Staff"};

struct UpgradeTuning {
  std::string_view name;   // also the store key of its level
  std::string_view title;  // shown on its row
  Tab tab;
  std::string_view target;  // a shared float or int of that name
  bool isFloat;
  // Entry n is the value at level n, so values and costs must have the same length. Whole numbers
  // are stored as floats here even where the target is a shared int.
  std::vector<float> values;  // per level
  std::vector<int> costs;     // cash per level; entry 0 is never charged
  std::string_view flag;      // a shared bool that makes it available; empty: always
};

// Gem prices per level, cut to the length of each upgrade's costs.
const std::vector<int> kGemCosts = {0, 3, 6, 10, 15};

// Built on the first call and shared afterwards, so the returned reference stays valid and both
// the builder and the cash count see the same rows. Within a tab, rows appear on the page in the
// order they have here.
const std::vector<UpgradeTuning>& Upgrades() {
  static const std::vector<UpgradeTuning> upgrades = {
      {"PlayerCarry", "Carry", Tab::Player, "PlayerCarryCapacity", false, {4, 6, 8, 10, 12}, {0, 25, 80, 180, 350}, ""},
      {"PlayerSpeed", "Speed", Tab::Player, "PlayerMoveSpeed", true, {5.5f, 6.2f, 7, 7.8f}, {0, 30, 90, 200}, ""},
      {"AxePower", "Axe", Tab::Player, "AxeDamage", false, {2, 3, 4}, {0, 60, 150}, ""},
      {"HosePower", "Hose", Tab::Player, "WaterFlowLevel", false, {0, 1, 2}, {0, 80, 200}, ""},
      {"BandageSpeed", "Bandages", Tab::Clinic, "BandageDuration", true, {3, 2.4f, 1.8f, 1.3f}, {0, 40, 100, 220},
       "BandageTableUnlocked"},
      {"TruckSpeed", "Truck", Tab::Clinic, "TruckInterval", true, {18, 14, 10, 7}, {0, 50, 120, 250},
       "BandageTableUnlocked"},
      {"PillSpeed", "Pills", Tab::Clinic, "PillDuration", true, {2.5f, 2, 1.6f, 1.2f}, {0, 50, 120, 250},
       "PillPressUnlocked"},
      {"HerbSpots", "Herbs", Tab::Clinic, "HerbSpots", false, {3, 4, 5, 6}, {0, 60, 120, 200}, "PillPressUnlocked"},
      {"SyrupSpeed", "Syrup", Tab::Clinic, "SyrupDuration", true, {4, 3.2f, 2.5f, 1.8f}, {0, 80, 180, 350},
       "SyrupMixerUnlocked"},
      {"ShelfSize", "Shelves", Tab::Clinic, "ShelfCapacity", false, {8, 12, 16}, {0, 100, 250}, ""},
      {"DonationValue", "Donations", Tab::Clinic, "DonationValue", false, {2, 3, 5}, {0, 100, 250}, ""},
      {"WorkerSpeed", "Staff speed", Tab::Staff, "WorkerMoveSpeed", true, {3.2f, 3.8f, 4.4f, 5}, {0, 80, 160, 300},
       "StockerHired"},
      {"WorkerCarry", "Staff carry", Tab::Staff, "WorkerCarryCapacity", false, {3, 4, 5, 6}, {0, 80, 160, 300},
       "CarrierHired"},
  };
  return upgrades;
}

// ---- The look: canvas units of a 1080 × 1920 screen; fonts stay readable at half that. ----

constexpr glm::vec4 kInk{0.13f, 0.15f, 0.22f, 1.0f};
constexpr glm::vec4 kPaper{0.97f, 0.96f, 0.92f, 1.0f};
constexpr glm::vec4 kRowColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCashColor{0.36f, 0.72f, 0.35f, 1.0f};
constexpr glm::vec4 kGemColor{0.45f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kTabColor{1.0f, 0.86f, 0.3f, 1.0f};
constexpr glm::vec4 kIdleTabColor{0.9f, 0.87f, 0.78f, 1.0f};  // a tab not selected
constexpr glm::vec2 kWindow{1000, 1500};
// A page is 1200 high and rows repeat every 172. The Clinic tab's seven rows take 7 * 160 + 6 * 12
// = 1192, so an eighth would run past the page's lower edge.
constexpr float kRowHeight = 160.0f;
constexpr float kRowGap = 12.0f;

// The one anchor serves as both corners of the anchor box, so size is the widget's full size
// whatever its parent measures. Objects that should stretch with their parent call Set themselves
// with the corners {0, 0} and {1, 1}.
GameObject& Widget(SceneBuilder& b, GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                   glm::vec2 position, glm::vec2 size) {
  GameObject& o = b.Object(std::move(name), {}, &parent);
  o.AddComponent<RectTransform>().Set(anchor, anchor, pivot, position, size);
  return o;
}

Image& Backdrop(GameObject& o, glm::vec4 color, bool catchesPointer) {
  Image& image = o.AddComponent<Image>();
  image.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  image.color = color;
  // True for things that must take a press, such as buttons and the locked cover; false for plain
  // decoration, which would otherwise catch presses meant for what lies beneath.
  image.raycastTarget = catchesPointer;
  return image;
}

Text& Words(SceneBuilder& b, GameObject& parent, std::string name, std::string text, glm::vec2 anchor,
            glm::vec2 pivot, glm::vec2 position, glm::vec2 size, int fontSize,
            Text::Alignment alignment = Text::Alignment::MiddleCenter, glm::vec4 color = kInk) {
  Text& t = Widget(b, parent, std::move(name), anchor, pivot, position, size).AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  // Text on a button lies over the button's image, so it must let presses through for the button
  // to get them.
  t.raycastTarget = false;
  return t;
}

// A button of `size` at `position` in `parent`, with a label on it, after `icon` when given.
Button& PressButton(SceneBuilder& b, GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, glm::vec4 color, Text** label, std::string text, int fontSize,
                    const char* icon = nullptr) {
  GameObject& o = Widget(b, parent, std::move(name), anchor, {0.5f, 0.5f}, position, size);
  Backdrop(o, color, true);
  glm::vec2 textAt{0, 0};
  glm::vec2 textSize = size;
  if (icon) {
    // For a 250 by 120 button the icon's side is 74.4 and it starts 18 from the left. The label is
    // then 157.6 wide and centred 46.2 right of the middle, so it runs from 92.4, the icon's right
    // edge, to the button's right edge.
    const float side = size.y * 0.62f;
    GameObject& i = Widget(b, o, "Icon", {0, 0.5f}, {0, 0.5f}, {18, 0}, {side, side});
    Image& image = i.AddComponent<Image>();
    image.sprite = Ref<const Sprite>(&Asset<Sprite>(icon));
    image.raycastTarget = false;
    textAt = {side * 0.5f + 9, 0};
    textSize = {size.x - side - 18, size.y};
  }
  Text& t = Words(b, o, "Label", std::move(text), {0.5f, 0.5f}, {0.5f, 0.5f}, textAt, textSize, fontSize);
  // White with a dark outline suits the coloured buttons; the yellow tab and shop buttons set
  // their label back to ink through the label pointer.
  t.color = {1, 1, 1, 1};
  t.outlineColor = {0, 0, 0, 0.35f};
  t.outlineWidth = 2.0f;
  // The label is handed out for callers that rewrite or recolour it later; a null pointer means
  // the caller has no use for it, as with the close button.
  if (label) *label = &t;
  return o.AddComponent<Button>();
}

// One upgrade's row: its title and level on the left; the cash and gem prices on the
// right, a tick once it is maxed, a lock while it is not available.
ShopButton& UpgradeRow(SceneBuilder& b, GameObject& page, const UpgradeTuning& u, int row) {
  // Rows hang from the page's top edge: row 0 at 0, row 1 at -172, row 2 at -344.
  GameObject& o = Widget(b, page, std::string(u.name), {0.5f, 1.0f}, {0.5f, 1.0f},
                         {0, -row * (kRowHeight + kRowGap)}, {kWindow.x - 60, kRowHeight});
  Backdrop(o, kRowColor, false);
  ShopButton_Intsetter& button = o.AddComponent<ShopButton_Intsetter>();
  // This name is also the key World1ShopCashSpent asks a saved level by, so renaming an upgrade
  // cuts existing saves off from the level they hold.
  button.Name = u.name;
  button.values = u.values;
  // One of the two targets is set and the other keeps its default. The flag in the table must
  // match the kind of asset stored under the target's name, since it decides the type that is
  // looked up.
  if (u.isFloat) {
    button.target_float = &Asset<ScriptableFloat>(u.target);
  } else {
    button.target_int = &Asset<ScriptableInt>(u.target);
  }
  button.currency = &Asset<Inventory>("CurrencyInventory");
  button.cashType = &Asset<ItemType>("Cash");
  button.gemType = &Asset<ItemType>("Gem");
  button.Costs = u.costs;
  // An upgrade with four costs gets the gem prices 0, 3, 6 and 10. With more than five costs the
  // min stops the copy at the end of kGemCosts, leaving the upper levels without a gem price, so
  // extend that list along with the costs.
  button.GemCosts.assign(kGemCosts.begin(), kGemCosts.begin() + std::min(kGemCosts.size(), u.costs.size()));
  // An empty flag gives a fixed true. Otherwise the row reads the shared bool itself, so it can
  // open during play when, for example, the bandage table is bought.
  button.isActive = u.flag.empty() ? ScriptableProperty<bool>::Constant(true)
                                   : ScriptableProperty<bool>::Shared(Asset<ScriptableBool>(u.flag));
  // The title above, the level under it (" Lvl. 2": no prefix, so the text starts with a
  // space, which the label's place makes up for).
  button.level_prefix = "";
  Words(b, o, "Title", std::string(u.title), {0, 0.5f}, {0, 0}, {40, -6}, {440, 76}, 56, Text::Alignment::MiddleLeft);
  button.Level_txt = Ref<Text>(&Words(b, o, "Level", "", {0, 0.5f}, {0, 1}, {28, -4}, {440, 60}, 44,
                                      Text::Alignment::MiddleLeft, {0.35f, 0.38f, 0.45f, 1.0f}));

  // Two layers, because two things are switched separately: the whole offer gives way to the
  // locked cover, while inside it the buttons give way to the tick. The tick is a sibling of the
  // buttons so that hiding them does not hide it.
  GameObject& offer = Widget(b, o, "Offer", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {460, kRowHeight - 20});
  GameObject& buttons = Widget(b, offer, "Buttons", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, kRowHeight - 20});
  Text* cashLabel = nullptr;
  Text* gemLabel = nullptr;
  // Inside the 460 wide offer the cash button covers 5 to 255 and the gem button 275 to 455. Both
  // labels start empty, and the row's script gets pointers to them to fill in the prices.
  Button& buy = PressButton(b, buttons, "BuyBtn", {0, 0.5f}, {130, 0}, {250, 120}, kCashColor, &cashLabel, "", 56,
                            "CashIcon");
  Button& gem = PressButton(b, buttons, "GemBtn", {1, 0.5f}, {-95, 0}, {180, 120}, kGemColor, &gemLabel, "", 56,
                            "GemIcon");
  button.ButtonsObject = Ref<GameObject>(&buttons);
  button.BuyBtn = Ref<Button>(&buy);
  button.GemBtn = Ref<Button>(&gem);
  button.Cash_txt = Ref<Text>(cashLabel);
  button.Gem_txt = Ref<Text>(gemLabel);
  Text& tick = Words(b, offer, "Tick", "MAX", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120}, 64,
                     Text::Alignment::MiddleCenter, kCashColor);
  tick.gameObject().SetActive(false);
  button.Tick = Ref<GameObject>(&tick.gameObject());

  GameObject& locked = Widget(b, o, "Locked", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {460, kRowHeight - 20});
  // The cover has the offer's place and size and takes the pointer, so a press on a locked row
  // ends here.
  Backdrop(locked, {0.55f, 0.56f, 0.6f, 1.0f}, true);
  Words(b, locked, "Label", "Locked", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 120}, 56,
        Text::Alignment::MiddleCenter, {1, 1, 1, 1});
  locked.SetActive(false);
  button.activeGraphics = {Ref<GameObject>(&offer)};
  button.DeactiveGraphic = Ref<GameObject>(&locked);
  return button;
}

// The moments at the upgraded machines: none on the player's own upgrades, so the
// tutorial's shop steps run on without the camera wandering off.
void UpgradeMoments(SceneBuilder& b) {
  struct Moment {
    const char* name;
    glm::vec3 at;
    const char* value;
    bool isFloat;
  };
  using namespace places;
  // Each value must be spelled like the target of the matching row in Upgrades, and isFloat must
  // agree with it. That shared asset is the sole link between a purchase in the shop and the
  // sparkle at the machine.
  const Moment moments[] = {
      {"BandageTableUpgrade", kBandageTable, "BandageDuration", true},
      {"PillPressUpgrade", kPillPress, "PillDuration", true},
      {"SyrupMixerUpgrade", kSyrupMixer, "SyrupDuration", true},
      {"HerbGardenUpgrade", kHerbGarden, "HerbSpots", false},
      {"TruckBayUpgrade", kTruckParked, "TruckInterval", true},
  };
  GameObject& group = b.Object("UpgradeMoments");
  for (const Moment& m : moments) {
    GameObject& node = b.Object(m.name, m.at + glm::vec3(0.0f, 1.2f, 0.0f), &group);
    ParticleSystem& sparkle = node.AddComponent<ParticleSystem>();
    sparkle.duration = 1.0f;
    sparkle.emissionRate = 30.0f;
    sparkle.startSize = 0.45f;
    sparkle.startColor = {1.0f, 0.86f, 0.3f, 1.0f};
    UpgradeEffect& effect = node.AddComponent<UpgradeEffect>();
    if (m.isFloat) {
      effect.targetValue_F = &Asset<ScriptableFloat>(m.value);
    } else {
      effect.targetValue_I = &Asset<ScriptableInt>(m.value);
    }
    effect.ps = Ref<ParticleSystem>(&sparkle);
  }
}

}  // namespace

void BuildWorld1Shop(SceneBuilder& b) {
  UpgradeMoments(b);
  // A development key: space adds a hundred to the money.
  CashBtn& cash = b.Object("CashBtn").AddComponent<CashBtn>();
  cash.player_currency = &Asset<Inventory>("CurrencyInventory");
  cash.type = &Asset<ItemType>("Cash");
  GameObject& canvasObject = b.Object("ShopCanvas");
  canvasObject.AddComponent<Canvas>().sortingOrder = 5;

  // The panel stays active with its content hidden: the levels apply whether it is ever
  // opened or not.
  GameObject& root = Widget(b, canvasObject, "ShopPanel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Widget pins to one point, so the anchors are set again here to make the root fill the canvas.
  root.GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject& content = b.Object("ShopContent", {}, &root);
  content.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Dims the game behind and takes every touch meant for it.
  Image& dim = content.AddComponent<Image>();
  dim.color = {0, 0, 0, 0.45f};
  GameObject& window = Widget(b, content, "Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, kWindow);
  window.AddComponent<FitToCanvas>().margin = 24.0f;  // whole on a wide screen too
  Image& paper = window.AddComponent<Image>();  // square corners: a rounded sprite this big turns oval
  paper.color = kPaper;
  Words(b, window, "Title", "Upgrades", {0.5f, 1}, {0.5f, 1}, {0, -20}, {700, 110}, 80);
  Button& close = PressButton(b, window, "CloseBtn", {1, 1}, {-80, -70}, {120, 120}, {0.9f, 0.35f, 0.3f, 1}, nullptr,
                              "X", 64);

  // The script sits on the root, outside the content it shows and hides, so it goes on running
  // while the shop is closed.
  ShoppingPanel& panel = root.AddComponent<ShoppingPanel>();
  panel.content = Ref<GameObject>(&content);
  panel.selectedTabColor = kTabColor;
  panel.otherTabColor = kIdleTabColor;
  // The handler is bound by a string, so the compiler will not notice if the two names drift
  // apart.
  close.onClick.Add(panel, "CloseBtn");

  std::vector<GameObject*> pages;
  // One index ties together the tab's name, its button, its page and its entry in panel.Tabs. The
  // tab centres fall at -310, 0 and 310, which leaves 20 between buttons 290 wide.
  for (int i = 0; i < 3; ++i) {
    const std::string name(kTabNames[i]);
    const float x = (i - 1) * 310.0f;
    Text* label = nullptr;
    Button& tabButton = PressButton(b, window, name + "Tab", {0.5f, 1}, {x, -200}, {290, 110}, kTabColor, &label,
                                    name, 56);
    label->color = kInk;
    GameObject& badge = Widget(b, tabButton.gameObject(), "Notif", {1, 1}, {0.5f, 0.5f}, {-10, -10}, {40, 40});
    Backdrop(badge, {0.9f, 0.25f, 0.25f, 1}, false);
    GameObject& page = Widget(b, window, name + "Page", {0.5f, 1}, {0.5f, 1}, {0, -290}, {kWindow.x, kWindow.y - 300});
    // The Player page starts visible and the other two hidden, so the pages, which share one
    // place, do not overlap.
    page.SetActive(i == 0);
    pages.push_back(&page);
    TabData tab;
    // PressButton put this image on the button's own object through Backdrop; the panel needs it
    // to paint the selected and idle colours.
    tab.TabButton = Ref<Image>(tabButton.GetComponent<Image>());
    tab.Notif = Ref<GameObject>(&badge);
    tab.Panel = Ref<GameObject>(&page);
    panel.Tabs.push_back(tab);
  }
  // Counts the rows placed on each page so far, so a page fills from the top without gaps even if
  // the table mixes the tabs.
  int rows[3] = {0, 0, 0};
  for (const UpgradeTuning& u : Upgrades()) {
    const int tab = static_cast<int>(u.tab);
    panel.AllButtons.push_back(Ref<ShopButton>(&UpgradeRow(b, *pages[tab], u, rows[tab]++)));
  }
  // Hides the dimming, the window and the rows in one step. The opening button below hangs from
  // the canvas and not from the content, so it stays on the screen.
  content.SetActive(false);

  // The way in: a round button in the top right corner, clear of where a thumb steers.
  Text* label = nullptr;
  Button& open = PressButton(b, canvasObject, "ShopOpenButton", {1, 1}, {-110, -150}, {180, 180}, kTabColor, &label,
                             "Shop", 52);
  label->color = kInk;
  open.gameObject().AddComponent<ShopOpenButton>();
}

// Sums cash prices and does not know how a level was paid for. PlayerCarry at level 2 counts 25 +
// 80 = 105. The function passed in must not be empty, since calling an empty std::function throws.
long long World1ShopCashSpent(const std::function<int(std::string_view key)>& levelOf) {
  long long spent = 0;
  for (const UpgradeTuning& u : Upgrades()) {
    // A saved level above the table's end is held to the last one: level 9 of PlayerCarry counts
    // as 4, giving 635. Zero or a negative level adds nothing, as the loop starts at 1.
    const int level = std::min(levelOf(u.name), static_cast<int>(u.costs.size()) - 1);
    for (int l = 1; l <= level; ++l) spent += u.costs[static_cast<size_t>(l)];
  }
  return spent;
}

}  // namespace clinic::content
