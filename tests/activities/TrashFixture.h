/*
 * Builds the objects that trash tests share: pack templates in the asset registry, and player
 * carriers that wear a vacuum wired to a trigger ball. SetUp makes the item kind and the speed
 * multiplier first, because templates are given a kind and each vacuum points at that one speed
 * asset. A test makes a template, calls MakeVacuum inside Build, creates packs from the template,
 * and reads the outcome through the static helpers, which only look at a pack.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/CharacterTrashCollector.h"
#include "activities/Trash.h"
#include "activities/TrashPack.h"
#include "core/ScriptableFloat.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Text.h"
#include "platform/physics/SphereCollider.h"
#include "player/TriggerCall.h"
#include "production/ProductionFixture.h"
#include "ui/AnimationPlayer.h"

namespace clinic::test {

// Trash packs and a vacuum: pack templates whose pieces (a ball trigger tagged "Trash" and a
// graphic each, 0.5 apart along x) shake with a clip, wait kDelay and fly for kSuck; a "+N"
// label that opens and closes by its clips; a player carrier wearing a vacuum with a reach
// of kReach around it and its nozzle 1 unit up.
class TrashFixture : public ProductionFixture {
 protected:
  // A piece arrives about kDelay + kSuck = 0.8 s after it is targeted; tests run for that sum plus
  // a little slack.
  static constexpr float kDelay = 0.3f;
  static constexpr float kSuck = 0.5f;
  static constexpr float kReach = 1.5f;
  // Opening, holding and closing come to 0.2 + 0.5 + 0.2 = 0.9 s, so a 1 s run outlasts one
  // showing of the label.
  static constexpr float kPopupHold = 0.5f;
  static constexpr float kPopupClip = 0.2f;

  void SetUp() override {
    ProductionFixture::SetUp();
    litter = &MakeKind("Litter");
    speed = &AddAsset<ScriptableFloat>("SpeedMult");
    // 1 leaves the carrier's speed unchanged, and it is the value tests expect back once nothing
    // is being sucked.
    speed->SetInitialValue(1.0f);
  }

  // A pack template of `pieces` pieces of `kind`; `popup` gives it its label.
  TrashPack& MakePackTemplate(const std::string& name, int pieces, ItemType& kind, bool popup = true) {
    AssetRegistry& r = AssetRegistry::Instance();
    GameObject& root = r.CreateTemplate(name);
    Scene& s = r.templates();
    for (int i = 0; i < pieces; ++i) {
      GameObject& piece = s.CreateObject("Piece" + std::to_string(i), &root.transform());
      // The heap's origin is its first piece, not its middle: four pieces lie at x 0, 0.5, 1 and
      // 1.5, so a carrier that should reach them all stands near x 0.75.
      piece.transform().SetLocalPosition({0.5f * static_cast<float>(i), 0.0f, 0.0f});
      piece.SetTag("Trash");
      GameObject& graphic = s.CreateObject("Graphic", &piece.transform());
      SphereCollider& ball = piece.AddComponent<SphereCollider>();
      ball.isTrigger = true;
      ball.radius = 0.15f;
      Animation& shake = piece.AddComponent<Animation>();
      AnimationClip wobble("Shake", 0.2f, true);
      // The curve is aimed at the child by its name, so the object's name and this path must stay
      // the same.
      wobble.SetCurve("Graphic", AnimationClip::Property::ScaleY, AnimationCurve::Smooth({{0, 1}, {0.1f, 1.2f}, {0.2f, 1}}));
      shake.clips = {wobble};
      Trash& trash = piece.AddComponent<Trash>();
      trash.anim = Ref<Animation>(&shake);
      // Both curves end at kSuck, so the piece finishes its way and reaches a fifth of its size at
      // the same moment.
      trash.suckCurve = AnimationCurve::Linear(0.0f, 0.0f, kSuck, 1.0f);
      trash.sizeCurve = AnimationCurve::Linear(0.0f, 1.0f, kSuck, 0.2f);
      trash.ResourceType = &kind;
      (void)graphic;
    }
    TrashPack& pack = root.AddComponent<TrashPack>();
    // A test may still change this on the returned template before it creates the first pack.
    pack.initialPoolSize = 2;
    pack.popupHold = kPopupHold;
    if (popup) {
      GameObject& label = s.CreateObject("Popup", &root.transform());
      label.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
      Text& text = label.AddComponent<Text>();
      Animation& clips = label.AddComponent<Animation>();
      AnimationClip open("Popup", kPopupClip);
      open.SetCurve("", AnimationClip::Property::ScaleX, AnimationCurve::Linear(0, 0, kPopupClip, 1));
      AnimationClip close("Popup_Close", kPopupClip);
      close.SetCurve("", AnimationClip::Property::ScaleX, AnimationCurve::Linear(0, 1, kPopupClip, 0));
      // The event sits at the clip's last moment, when the label's width has already come down to
      // 0.
      close.AddEvent(kPopupClip, "Deactive");
      clips.clips = {open, close};
      AnimationPlayer& player = label.AddComponent<AnimationPlayer>();
      // Both clip names begin with this prefix; rename them together.
      player.Prefix = "Popup";
      player.Anim = Ref<Animation>(&clips);
      label.SetActive(false);
      pack.pickedCount_txt = Ref<Text>(&text);
      pack.pickupAnim = Ref<AnimationPlayer>(&player);
    }
    return pack;
  }

  // Plain pointers into the scene, owned by it: they are stale once the scene is cleared, so a
  // test that clears makes a new Vacuum.
  struct Vacuum {
    Carrier carrier;
    CharacterTrashCollector* collector = nullptr;
    GameObject* wind = nullptr;
    Transform* nozzle = nullptr;
  };
  // A player carrier wearing a vacuum; call inside Build.
  Vacuum MakeVacuum(const std::string& name, int capacity = 10) {
    Vacuum v;
    v.carrier = MakeCarrier(name, true, capacity);
    GameObject& node = *v.carrier.node;
    GameObject& reach = Node(name + "Reach", node.transform().position(), &node);
    SphereCollider& ball = reach.AddComponent<SphereCollider>();
    ball.isTrigger = true;
    ball.radius = kReach;
    // The ball sits on a child node while the collector sits on the carrier, so this relay carries
    // the ball's enter and exit events across.
    TriggerCall& relay = reach.AddComponent<TriggerCall>();
    GameObject& nozzle = Node(name + "Nozzle", node.transform().position() + glm::vec3(0, 1, 0), &node);
    v.nozzle = &nozzle.transform();
    v.wind = &Node(name + "Wind", node.transform().position(), &node);
    CharacterTrashCollector& c = node.AddComponent<CharacterTrashCollector>();
    c.windObject = Ref<GameObject>(v.wind);
    // Every vacuum made here shares this asset, so a slowdown by one shows in the value that all
    // of them use.
    c.characterSpeedMultiplier = speed;
    c.trashSuckDelay = ScriptableProperty<float>::Constant(kDelay);
    c.speedMultiplier = 0.8f;
    c.suckPoint = Ref<Transform>(&nozzle.transform());
    c.col = Ref<Collider>(&ball);
    BindMethod(relay.onEnter, c, &CharacterTrashCollector::TriggerEnter);
    BindMethod(relay.onExit, c, &CharacterTrashCollector::TriggerExit);
    v.collector = &c;
    return v;
  }

  // Collected pieces are switched off, so 0 means the heap is cleared; empty references are
  // skipped.
  static int Active(const TrashPack& pack) {
    int n = 0;
    for (const Ref<Trash>& t : pack.trashes()) n += t && t->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  static Trash& Piece(const TrashPack& pack, int i) { return *pack.trashes().at(static_cast<size_t>(i)).get(); }
  // A pack made without a popup has neither reference set, so this gives an empty text and
  // PopupShown gives false.
  static std::string Label(const TrashPack& pack) { return pack.pickedCount_txt ? pack.pickedCount_txt->text : ""; }
  static bool PopupShown(const TrashPack& pack) { return pack.pickupAnim && pack.pickupAnim->IsActive(); }

  ItemType* litter = nullptr;
  ScriptableFloat* speed = nullptr;
};

}  // namespace clinic::test
