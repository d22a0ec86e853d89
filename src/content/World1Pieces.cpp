/*
 * Assembles the recurring pieces of world 1 from nodes and components, and returns the main
 * component of each so the caller can wire it further. Pile is the largest: it uses ServeZone for
 * its trigger and WorldLabel for its count, then links the label to the pile. Nodes are placed in
 * world coordinates, while collider centres and shape offsets are relative to their node, so the
 * two must not be mixed. References between components are set as soon as both exist, which fixes
 * much of the order of the steps.
 */
#include "content/World1Pieces.h"

#include <algorithm>
#include <cmath>

#include "content/Icons.h"
#include "content/Tuning.h"
#include "core/SaveKey_Manual.h"
#include "core/ScriptableTransform.h"
#include "economy/CashStack.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/physics/BoxCollider.h"
#include "player/FigurePose.h"
#include "player/PickupItem_Cash.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/ItemHoarder.h"
#include "production/ItemHoarder_UI.h"
#include "ui/CashCollectIcons.h"
#include "ui/CashCollectPopups.h"
#include "ui/Collectible.h"
#include "core/MoneyPopUp.h"

namespace clinic::content {
namespace {

using namespace places;

// The zone in which a carrier is served: from the pile to the spot in front of it where the
// player stands, and to the spot where a worker stands (`toWorker` from the pile: behind a
// shelf, customers keep its front), and a little around, two units high from the floor.
BoxCollider& ServeZone(GameObject& pileNode, const PilePlace& place, glm::vec3 toWorker, glm::vec2 footprint) {
  BoxCollider& zone = pileNode.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  const glm::vec3 toStand = place.stand - place.pile;
  // The zero stands for the pile itself, so the box spans the pile, the player's spot and the
  // worker's spot, whichever side each lies on. For GauzePile with the default worker position, x
  // runs 0 to 0 and z −1.3 to 0.
  const float x0 = std::min({0.0f, toStand.x, toWorker.x}), x1 = std::max({0.0f, toStand.x, toWorker.x});
  const float z0 = std::min({0.0f, toStand.z, toWorker.z}), z1 = std::max({0.0f, toStand.z, toWorker.z});
  // Subtracting the pile's height puts the middle at world height 1, so the two-unit box starts at
  // the floor under low tables and high shelves alike: a pile at 0.45 gets a local centre of 0.55.
  zone.center = {(x0 + x1) * 0.5f, 1.0f - place.pile.y, (z0 + z1) * 0.5f};
  // The footprint's y is the depth along z. With a 1 × 1 footprint the GauzePile box is 1.8 wide
  // and 3.1 deep, of which 0.8 is margin, 0.4 on each side.
  zone.size = {x1 - x0 + footprint.x + 0.8f, 2.0f, z1 - z0 + footprint.y + 0.8f};
  return zone;
}

}  // namespace

Label WorldLabel(SceneBuilder& b, GameObject& parent, std::string name, std::string text, glm::vec3 offset,
                 float width, float height, int fontSize, glm::vec4 color, const Sprite* icon) {
  GameObject& panel = b.Object(std::move(name), parent.transform().position() + offset, &parent);
  Canvas& canvas = panel.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = kLabelWorldScale;
  // Canvas units times the world scale give the size in metres: 200 × 76 units make a panel 2.0 by
  // 0.76.
  canvas.canvasSize = {width, height};
  canvas.faceCamera = true;
  // A pale rounded backdrop, so the label reads over beds, floors and furniture alike.
  GameObject& back = b.Object("Backdrop", panel.transform().position(), &panel);
  back.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& backdrop = back.AddComponent<Image>();
  backdrop.sprite = Ref<const Sprite>(IconSprite("RoundPanel"));
  backdrop.color = {1.0f, 0.99f, 0.95f, 0.92f};
  backdrop.raycastTarget = false;
  // Anchors are fractions of the width, so height over width gives a square: 76 / 230 is about
  // 0.33, and 0.33 of 230 is 76 units again. Without an icon the split is 0 and the text takes the
  // full width.
  const float split = icon ? height / width : 0.0f;  // a square for the icon
  Image* picture = nullptr;
  if (icon) {
    GameObject& i = b.Object("Icon", panel.transform().position(), &panel);
    // The −8 shrinks the picture inside its square, leaving a rim of 4 units: 68 × 68 in a label
    // 76 high.
    i.AddComponent<RectTransform>().Set({0, 0}, {split, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    picture = &i.AddComponent<Image>();
    picture->sprite = Ref<const Sprite>(icon);
    picture->raycastTarget = false;
  }
  GameObject& label = b.Object("Text", panel.transform().position(), &panel);
  label.AddComponent<RectTransform>().Set({split, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& t = label.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.raycastTarget = false;
  // The text is returned by reference and lives only as long as its node; the picture is null when
  // no icon was given, so callers must allow for that.
  return {t, picture};
}

ItemHoarder& Pile(SceneBuilder& b, GameObject& parent, const PileSpec& s) {
  GameObject& node = b.Object(std::string(s.place.name), s.place.pile, &parent);
  ItemHoarder& pile = node.AddComponent<ItemHoarder>();
  pile.type = &Asset<ItemType>(s.kind);
  pile.capacity = s.capacity;
  pile.cellsCount = s.cells;
  pile.size = s.cell;
  pile.hoarderType = s.registry;
  pile.ignoreWorker = s.ignoreWorker;
  pile.workerLocalPos = s.workerLocalPos;
  const glm::vec2 footprint{s.cell.x * static_cast<float>(s.cells.x), s.cell.z * static_cast<float>(s.cells.z)};
  // The zone gets the same worker position as the pile, so the spot a worker is given always lies
  // inside the trigger.
  ServeZone(node, s.place, s.workerLocalPos, footprint);
  // A pile gets exactly one of the two components, both at the same rate, so filling and emptying
  // take equally long per step.
  if (s.serve == PileSpec::Serve::Fill) {
    node.AddComponent<HoarderFiller>().fillRate = kSources.serveSeconds;
  } else {
    node.AddComponent<HoarderEmptier>().emptyRate = kSources.serveSeconds;
  }
  // The box is as tall as the pile's height and centred half that far below it, so it reaches from
  // the floor to the items: at 0.55 it spans 0 to 0.55. Piles practically on the floor get no
  // table, which would be a sliver.
  if (s.stand && s.place.pile.y > 0.05f) {
    // Items lie from the node down-grid (rows toward −z): the table sits under them.
    b.Shape(node, PrimitiveShape::Box, {footprint.x + 0.2f, s.place.pile.y, footprint.y + 0.2f}, kPalette.desk,
            {0.0f, -s.place.pile.y * 0.5f, 0.0f});
  }
  ItemHoarder_UI& ui = node.AddComponent<ItemHoarder_UI>();
  ui.targetHoarder = Ref<ItemHoarder>(&pile);
  // The icon is read from the item type, so the type must already be set on the pile. "0/0" is
  // just the text shown until the UI component writes the real count.
  const Label label = WorldLabel(b, node, "Count", "0/0", {0.0f, 1.6f, 0.0f}, 230, 76, kLabelFontSize,
                                 {0.15f, 0.15f, 0.2f, 1}, pile.type->Icon);
  ui.capacity_txt = Ref<Text>(&label.text);
  ui.icon = Ref<Image>(label.icon);
  return pile;
}

CashStack& Stack(SceneBuilder& b, GameObject& parent, std::string name, const std::string& key, glm::vec3 corner,
                 glm::ivec3 cells, glm::vec3 cell, float depleteRate, bool hasCapacity) {
  GameObject& node = b.Object(std::move(name), corner, &parent);
  SaveKey_Manual& saveKey = node.AddComponent<SaveKey_Manual>();
  saveKey.useWorldLevel = false;  // the stack adds the world key itself
  saveKey.CustomKey = key;
  BoxCollider& zone = node.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  const glm::vec3 extent{cell.x * static_cast<float>(cells.x), 1.0f, cell.z * static_cast<float>(cells.z)};
  // The node is the grid's corner, not its middle, and the grid runs toward +x and −z. An extent
  // of 1.0 × 0.9 puts the centre at (0.5, 0.5, −0.45) and makes the zone 1.4 × 1.3.
  zone.center = {extent.x * 0.5f, 0.5f, -extent.z * 0.5f};
  zone.size = {extent.x + 0.4f, 1.0f, extent.z + 0.4f};
  // The mat's top stands clear of every floor patch under it (the wards' lie at 0.02), so
  // the two never fight over the same depth.
  GameObject& mat = b.Object("Mat", corner, &node);
  // A 0.02 slab centred at 0.02 has its top at 0.03. Its rim is 0.15 per side against the zone's
  // 0.2, so collecting starts slightly before the mat's edge.
  b.Shape(mat, PrimitiveShape::Box, {extent.x + 0.3f, 0.02f, extent.z + 0.3f}, {0.85f, 0.8f, 0.55f, 1},
          {extent.x * 0.5f, 0.02f, -extent.z * 0.5f})
      .castShadows = false;
  CashStack& stack = node.AddComponent<CashStack>();
  stack.cellsCount = cells;
  stack.size = cell;
  stack.depleteRate = depleteRate;
  stack.cashPrefab = Ref<PickupItem_Cash>(&Template<PickupItem_Cash>("CashNote"));
  stack.cashKey = Ref<SaveKey>(&saveKey);
  // This is the inventory the HUD's money counter displays, so both must name the same asset.
  stack.currencyInventory = &Asset<Inventory>("CurrencyInventory");
  stack.hasCapacity = hasCapacity;
  stack.col = Ref<Collider>(&zone);
  CashCollectIcons& icons = node.AddComponent<CashCollectIcons>();
  icons.cashUICollectible = Ref<Collectible>(NamedTemplate("CashIcon").GetComponent<Collectible>());
  icons.cashCollectPoint = &Asset<ScriptableTransform>("CashCounter");
  CashCollectPopups& popups = node.AddComponent<CashCollectPopups>();
  popups.popup = Ref<MoneyPopUp>(&Template<MoneyPopUp>("CashPopup"));
  popups.offset = {0.0f, 1.3f, 0.0f};
  popups.fadeDelay = 0.5f;
  return stack;
}

AnimationClip ScaleClip(std::string name, float from, float to, float seconds,
                        std::initializer_list<AnimationClip::Property> axes) {
  AnimationClip clip(std::move(name), seconds);
  // Axes not listed get no curve, so the clip leaves their scale alone. The last key falls on the
  // clip's length, so the target scale is reached exactly at its end.
  for (AnimationClip::Property axis : axes) clip.SetCurve("", axis, AnimationCurve::EaseInOut(0, from, seconds, to));
  return clip;
}

Animator& PosedFigure(SceneBuilder& b, GameObject& figure, const FigureLook& look, float hunch) {
  // The figure has to be built first, because the body and arms are looked up by name among its
  // nodes below.
  b.Figure(figure, look);
  Animator& anim = figure.AddComponent<Animator>();
  anim.SetRuntimeAnimatorController(AssetRegistry::Instance().Find<AnimatorController>("CharacterMoves"));
  FigurePose& pose = figure.AddComponent<FigurePose>();
  pose.anim = Ref<Animator>(&anim);
  Transform* body = figure.transform().Find("Body");
  pose.body = Ref<Transform>(body);
  // A figure without a "Body" node is accepted: the arms are then left unset and the body
  // reference is null.
  if (body) {
    pose.leftArm = Ref<Transform>(body->Find("LeftArm"));
    pose.rightArm = Ref<Transform>(body->Find("RightArm"));
  }
  pose.hunchDegrees = hunch;
  return anim;
}

}  // namespace clinic::content
