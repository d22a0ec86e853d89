#include "content/HudTemplates.h"

#include "content/Icons.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/scene/GameObject.h"
#include "ui/Collectible.h"
#include "ui/InventorySlot_UI.h"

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

}  // namespace

void RegisterHudTemplates(AssetRegistry& registry) {
  RegisterSlot(registry);
  RegisterCashIcon(registry);
}

}  // namespace clinic::content
