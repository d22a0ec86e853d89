#include "content/HudTemplates.h"

#include "content/Icons.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/scene/GameObject.h"
#include "ui/Collectible.h"
#include "ui/InventorySlot_UI.h"
#include "core/MoneyPopUp.h"

namespace clinic::content {

namespace {

// One counter slot, 340 × 112 canvas units, hung from its top-left corner; the display
// stacks them downwards.
void RegisterSlot(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("InventorySlot");
  root.AddComponent<RectTransform>().Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {340, 112});
  Scene& s = root.scene();

  GameObject& back = s.CreateObject("Backdrop", &root.transform());
  back.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& backImg = back.AddComponent<Image>();
  backImg.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  backImg.color = {0.09f, 0.11f, 0.17f, 0.88f};
  backImg.raycastTarget = false;

  GameObject& icon = s.CreateObject("Icon", &root.transform());
  icon.AddComponent<RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {88, 88});
  Image& iconImg = icon.AddComponent<Image>();
  iconImg.raycastTarget = false;

  GameObject& num = s.CreateObject("Number", &root.transform());
  num.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0, 0.5f}, {116, 0}, {-128, 0});
  Text& numTxt = num.AddComponent<Text>();
  numTxt.fontSize = 72;
  numTxt.alignment = Text::Alignment::MiddleLeft;
  numTxt.color = {1.0f, 1.0f, 1.0f, 1.0f};
  numTxt.outlineColor = {0.05f, 0.06f, 0.1f, 0.9f};
  numTxt.outlineWidth = 2.0f;
  numTxt.raycastTarget = false;

  GameObject& check = s.CreateObject("Check", &root.transform());
  check.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0, 0.5f}, {116, 0}, {-128, 0});
  Text& mark = check.AddComponent<Text>();
  mark.text = "\u2713";
  mark.fontSize = 80;
  mark.alignment = Text::Alignment::MiddleLeft;
  mark.color = {0.45f, 0.9f, 0.45f, 1.0f};
  mark.raycastTarget = false;
  check.SetActive(false);

  InventorySlot_UI& slot = root.AddComponent<InventorySlot_UI>();
  slot.icon_img = Ref<Image>(&iconImg);
  slot.num_txt = Ref<Text>(&numTxt);
  slot.check_go = Ref<GameObject>(&check);
  slot.initialPoolSize = 6;
}

// One line of a pad's price board, 220 × 76 canvas units on a world label, hung from its
// top-left corner: the kind's icon in a square on the left, what is left to pay of it in
// green, and a tick once that kind is paid while others are still owed.
void RegisterPriceSlot(AssetRegistry& r) {
  constexpr glm::vec2 kSize{220, 76};
  constexpr glm::vec4 kGreen{0.1f, 0.35f, 0.12f, 1.0f};
  GameObject& root = r.CreateTemplate("PriceSlot");
  root.AddComponent<RectTransform>().Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, kSize);
  Scene& s = root.scene();

  GameObject& back = s.CreateObject("Backdrop", &root.transform());
  back.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& backImg = back.AddComponent<Image>();
  backImg.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  backImg.color = {1.0f, 0.99f, 0.95f, 0.92f};
  backImg.raycastTarget = false;

  const float split = kSize.y / kSize.x;
  GameObject& icon = s.CreateObject("Icon", &root.transform());
  icon.AddComponent<RectTransform>().Set({0, 0}, {split, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  Image& iconImg = icon.AddComponent<Image>();
  iconImg.raycastTarget = false;

  GameObject& num = s.CreateObject("Text", &root.transform());
  num.AddComponent<RectTransform>().Set({split, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& numTxt = num.AddComponent<Text>();
  numTxt.fontSize = 60;
  numTxt.color = kGreen;
  numTxt.raycastTarget = false;

  GameObject& check = s.CreateObject("Check", &root.transform());
  check.AddComponent<RectTransform>().Set({split, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& mark = check.AddComponent<Text>();
  mark.text = "\u2713";
  mark.fontSize = 64;
  mark.color = {0.2f, 0.6f, 0.25f, 1.0f};
  mark.raycastTarget = false;
  check.SetActive(false);

  InventorySlot_UI& slot = root.AddComponent<InventorySlot_UI>();
  slot.IsCheckable = true;
  slot.icon_img = Ref<Image>(&iconImg);
  slot.num_txt = Ref<Text>(&numTxt);
  slot.check_go = Ref<GameObject>(&check);
  slot.initialPoolSize = 4;
}

// A cash note's icon in flight: from the note's place on the screen to the counter, easing
// in and out, shrinking to the counter's icon size on arrival.
void RegisterCashIcon(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("CashIcon");
  root.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Image& img = root.AddComponent<Image>();
  img.sprite = Ref<const Sprite>(IconSprite("Cash"));
  img.raycastTarget = false;
  Collectible& icon = root.AddComponent<Collectible>();
  icon.Icon = Ref<Image>(&img);
  icon.MoveTime = 0.5f;
  icon.CurveRange = {-150.0f, 150.0f};
  icon.SizeDelta = {1.0f, 0.8f};
  icon.MoveCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  icon.initialPoolSize = 10;
}

// A "+N" rising over a cash stack: green digits with a dark outline on a small panel that
// always faces the camera. It pops up and rises, bounces when more money counts on, and
// leaves rising further while it fades; the leaving clip's end sends it home.
void RegisterCashPopup(AssetRegistry& r) {
  GameObject& root = r.CreateTemplate("CashPopup");
  Scene& s = root.scene();
  GameObject& panel = s.CreateObject("Label", &root.transform());
  Canvas& canvas = panel.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = 0.012f;
  canvas.canvasSize = {260, 90};
  canvas.faceCamera = true;
  GameObject& label = s.CreateObject("Text", &panel.transform());
  label.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& text = label.AddComponent<Text>();
  text.fontSize = 72;
  text.color = {0.55f, 1.0f, 0.45f, 1.0f};
  text.outlineColor = {0.05f, 0.2f, 0.05f, 1.0f};
  text.outlineWidth = 3.0f;
  text.raycastTarget = false;

  using P = AnimationClip::Property;
  Animation& anim = root.AddComponent<Animation>();
  AnimationClip show("Score_Show", 0.35f);
  show.SetCurve("Label", P::PositionY, AnimationCurve::EaseInOut(0.0f, 0.0f, 0.35f, 0.6f));
  for (P axis : {P::ScaleX, P::ScaleY, P::ScaleZ}) {
    show.SetCurve("Label", axis, AnimationCurve::EaseInOut(0.0f, 0.4f, 0.35f, 1.0f));
  }
  show.SetCurve("Label/Text", P::ColorA, AnimationCurve::Constant(0.0f, 0.35f, 1.0f));
  AnimationClip bounce("Score_Bounce", 0.15f);
  for (P axis : {P::ScaleX, P::ScaleY, P::ScaleZ}) {
    bounce.SetCurve("Label", axis, AnimationCurve::EaseInOut(0.0f, 1.25f, 0.15f, 1.0f));
  }
  bounce.SetCurve("Label", P::PositionY, AnimationCurve::Constant(0.0f, 0.15f, 0.6f));
  bounce.SetCurve("Label/Text", P::ColorA, AnimationCurve::Constant(0.0f, 0.15f, 1.0f));
  AnimationClip go("Score_Go", 0.4f);
  go.SetCurve("Label", P::PositionY, AnimationCurve::EaseInOut(0.0f, 0.6f, 0.4f, 1.4f));
  go.SetCurve("Label/Text", P::ColorA, AnimationCurve::Linear(0.0f, 1.0f, 0.4f, 0.0f));
  go.AddEvent(0.4f, "Deactive");
  anim.clips = {show, bounce, go};
  anim.defaultClip = "Score_Show";

  MoneyPopUp& popup = root.AddComponent<MoneyPopUp>();
  popup.Amount_txt = Ref<Text>(&text);
  popup.Prefix = "+";
  popup.initialPoolSize = 4;
}

}  // namespace

void RegisterHudTemplates(AssetRegistry& registry) {
  RegisterSlot(registry);
  RegisterPriceSlot(registry);
  RegisterCashIcon(registry);
  RegisterCashPopup(registry);
}

}  // namespace clinic::content
