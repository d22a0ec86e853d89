/*
 * Builds the play-time display as one canvas whose nodes are wired by asset name to shared game
 * data. BuildWorld1Hud makes the canvas first, because the three helpers hang their nodes under it
 * and the arrows also fetch its Canvas component. After that, nothing here pushes values: the bag,
 * the level, the currencies and the target list are handed to components that follow them. The
 * same named assets are used by the world's cash stacks, so a name changed on one side must change
 * on the other.
 */
#include "content/World1Hud.h"

#include <string>

#include "content/Assets.h"
#include "content/Icons.h"
#include "content/SceneBuilder.h"
#include "core/EventReciever.h"
#include "core/Inventory.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "core/ScriptableTransformList.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "core/ScriptableInt.h"
#include "ui/AnimationPlayer.h"
#include "ui/InventoryMaxNotif.h"
#include "ui/InventorySlot.h"
#include "ui/Inventory_UI_Canvas.h"
#include "ui/TextSet_int.h"
#include "ui/UICollectibleHelper.h"
#include "ui/UITargetManager.h"
#include "ui/UITargeter.h"

namespace clinic::content {

namespace {

// "Hands full": a badge at the top middle that pops open while the bag is full and gives
// a short shake whenever something more is refused.
void BuildFullNotice(SceneBuilder& b, GameObject& canvas) {
  GameObject& notice = b.Object("FullNotice", {}, &canvas);
  // Anchor and pivot are both the top middle, so the badge hangs from the edge: it covers 40 to
  // 150 units below the top, 210 to either side of the centre.
  notice.AddComponent<RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {420, 110});
  Image& back = notice.AddComponent<Image>();
  back.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  back.color = {0.92f, 0.3f, 0.25f, 0.95f};
  back.raycastTarget = false;
  GameObject& label = b.Object("FullText", {}, &notice);
  // Anchors at the parent's corners with zero extra size make the label exactly as large as the
  // badge, whatever size that is given.
  label.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& text = label.AddComponent<Text>();
  text.text = "Hands full";
  text.fontSize = 64;
  text.color = {1, 1, 1, 1};
  text.outlineColor = {0.3f, 0.05f, 0.05f, 0.8f};
  text.outlineWidth = 2.0f;
  text.raycastTarget = false;

  using P = AnimationClip::Property;
  Animation& anim = notice.AddComponent<Animation>();
  AnimationClip open("FullNotice", 0.25f);
  AnimationClip close("FullNotice_Close", 0.2f);
  AnimationClip pulse("FullNotice_Notif", 0.35f);
  // Both axes get the same keys, so the badge keeps its proportions. Opening overshoots to 1.12 at
  // 0.15 s and settles at 1 by 0.25 s; the pulse starts and ends at 1, so it can play over an open
  // badge without a jump.
  for (P axis : {P::ScaleX, P::ScaleY}) {
    open.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 0.2f}, {0.15f, 1.12f}, {0.25f, 1.0f}}));
    close.SetCurve("", axis, AnimationCurve::EaseInOut(0.0f, 1.0f, 0.2f, 0.0f));
    pulse.SetCurve("", axis, AnimationCurve::Smooth({{0.0f, 1.0f}, {0.12f, 1.18f}, {0.35f, 1.0f}}));
  }
  // The event sits at the clip's last instant, so the shrink to zero has finished before Deactive
  // is called; an earlier time would cut it short.
  close.AddEvent(0.2f, "Deactive");
  pulse.AddEvent(0.35f, "Deactive");  // a pulse over hands that are not full hides again
  anim.clips = {open, close, pulse};
  AnimationPlayer& player = notice.AddComponent<AnimationPlayer>();
  // The three clip names all start with this prefix, so a rename has to cover the prefix and the
  // clips together.
  player.Prefix = "FullNotice";
  player.Anim = Ref<Animation>(&anim);
  notice.SetActive(false);

  // The watcher is a sibling of the notice, not part of it: the notice starts inactive and is
  // hidden again later, while this node stays active to notice the bag filling up.
  GameObject& watch = b.Object("FullWatch", {}, &canvas);
  InventoryMaxNotif& notif = watch.AddComponent<InventoryMaxNotif>();
  notif.target = &Asset<Inventory>("PlayerBag");
  notif.anim = Ref<AnimationPlayer>(&player);
}

// The doctor's level: a badge under the shop button, "Level" over the number, which follows
// the shared PlayerLevel as areas are bought.
void BuildLevelBadge(SceneBuilder& b, GameObject& canvas) {
  GameObject& badge = b.Object("LevelBadge", {}, &canvas);
  // The pivot is the badge's top middle, so x −110 with a width of 180 leaves 20 units to the
  // right edge; the badge runs from 270 to 420 units below the top.
  badge.AddComponent<RectTransform>().Set({1, 1}, {1, 1}, {0.5f, 1}, {-110, -270}, {180, 150});
  Image& back = badge.AddComponent<Image>();
  back.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  back.color = {0.09f, 0.11f, 0.17f, 0.88f};
  back.raycastTarget = false;
  GameObject& caption = b.Object("Caption", {}, &badge);
  caption.AddComponent<RectTransform>().Set({0, 0.62f}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {0, 0});
  Text& word = caption.AddComponent<Text>();
  word.text = "Level";
  word.fontSize = 46;
  word.color = {0.8f, 0.86f, 0.95f, 1};
  word.raycastTarget = false;
  GameObject& number = b.Object("Number", {}, &badge);
  // In the 150-unit badge this box spans 4 to 103 from the bottom and the caption's 89 to 146, so
  // they overlap by 14 units, which gives the large digits room.
  number.AddComponent<RectTransform>().Set({0, 0}, {1, 0.66f}, {0.5f, 0.5f}, {0, 4}, {0, 0});
  Text& digits = number.AddComponent<Text>();
  digits.fontSize = 76;
  digits.color = {1.0f, 0.86f, 0.3f, 1};
  digits.outlineColor = {0.05f, 0.06f, 0.1f, 0.9f};
  digits.outlineWidth = 2.0f;
  digits.raycastTarget = false;
  // The digits get no text above; this component supplies it from the shared level.
  number.AddComponent<TextSet_int>().target = &Asset<ScriptableInt>("PlayerLevel");
}

// The screen-edge arrows: a marker for each of the first kTargetArrows nodes on the shared
// OffscreenTargets list while they are off the screen, on an ellipse inside the edges,
// its head toward the node and the node's icon upright on its disc. Under the rest of
// the HUD.
void BuildTargetArrows(SceneBuilder& b, GameObject& canvas) {
  constexpr int kTargetArrows = 4;
  GameObject& arrows = b.Object("TargetArrows", {}, &canvas);
  UITargetManager& manager = arrows.AddComponent<UITargetManager>();
  manager.targets = &Asset<ScriptableTransformList>("OffscreenTargets");
  for (int i = 0; i < kTargetArrows; ++i) {
    GameObject& slot = b.Object("TargetArrow" + std::to_string(i + 1), {}, &arrows);
    // The slot is centred at first and its head fills it, while the icon is a fixed 84-unit square
    // in the middle.
    slot.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 260});
    slot.AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& head = b.Object("Arrow", {}, &slot);
    head.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& picture = head.AddComponent<Image>();
    picture.sprite = Ref<const Sprite>(IconSprite("Arrow"));
    picture.raycastTarget = false;
    GameObject& mark = b.Object("Icon", {}, &slot);
    mark.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    Image& icon = mark.AddComponent<Image>();
    icon.raycastTarget = false;
    UITargeter& targeter = slot.AddComponent<UITargeter>();
    // Only the head is given as the rotator. The icon is its sibling, not its child, so turning
    // the head leaves the icon upright.
    targeter.rotator = Ref<Transform>(&head.transform());
    targeter.icon = Ref<Image>(&icon);
    targeter.parentCanvas = Ref<Canvas>(canvas.GetComponent<Canvas>());
    // The manager works from this list, so a slot left out of it would never be used. Slots join
    // it while active and are then switched off until a target needs one.
    manager.targetersList.push_back(Ref<UITargeter>(&targeter));
    slot.SetActive(false);
  }
}

}  // namespace

void BuildWorld1Hud(SceneBuilder& b, GameObject& gameCamera) {
  GameObject& canvas = b.Object("HudCanvas");
  canvas.AddComponent<Canvas>().sortingOrder = 5;  // under the start-of-play screens
  UICollectibleHelper& helper = canvas.AddComponent<UICollectibleHelper>();
  helper.Targetcam = Ref<Camera>(gameCamera.GetComponent<Camera>());

  // Built before the other children, so that the counter, notice and badge are drawn over the
  // arrows.
  BuildTargetArrows(b, canvas);

  // The counter: the top-left corner, cash first, each slot on its own backdrop.
  GameObject& counter = b.Object("MoneyCounter", {}, &canvas);
  counter.AddComponent<RectTransform>().Set({0, 1}, {0, 1}, {0, 1}, {28, -28}, {340, 480});
  Inventory_UI_Canvas& display = counter.AddComponent<Inventory_UI_Canvas>();
  display.targetObject = Ref<Object>(&Asset<Inventory>("CurrencyInventory"));
  display.Slots_pref = Ref<InventorySlot>(NamedTemplate("InventorySlot").GetComponent<InventorySlot>());
  // The cash stacks give this same asset to their flying icons as the collect point, which is how
  // the notes find the counter on the screen.
  display.cashCollectPoint = &Asset<ScriptableTransform>("CashCounter");
  display.collectKind = &Asset<ItemType>("Cash");
  // Slots step downward: the second lies 124 units below the first, the third 248.
  display.slotSpacing = {0.0f, -124.0f};
  EventReciever& start = counter.AddComponent<EventReciever>();
  start.targetEvent = &Asset<ScriptableEvent>("GameStart");
  // The display is started by the event, not during building; the call is bound by the method's
  // name as a string, so the two must match.
  start.calls.Add(display, "GameStart");

  BuildFullNotice(b, canvas);
  BuildLevelBadge(b, canvas);
}

}  // namespace clinic::content
