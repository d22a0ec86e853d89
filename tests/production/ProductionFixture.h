#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/CoreFixture.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableInt.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"
#include "player/CarrierPack_Bag.h"
#include "player/CarrierPack_Stack.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Item.h"
#include "production/ItemHoarder.h"

namespace clinic::test {

// A running engine with the makings of piles and carriers: item kinds whose visuals fly for
// 0.4 s, piles on nodes, and carriers (a body tagged "Container" with a ball shape) that
// walk in and out of trigger zones.
class ProductionFixture : public CoreFixture {
 protected:
  static constexpr float kFlight = 0.4f;

  ItemType& MakeKind(const std::string& name) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name + "Visual");
    AssetRegistry::Instance().templates().CreateObject("Graphic", &t.transform());
    ItemTransfer& visual = t.AddComponent<ItemTransfer>();
    visual.DropCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, kFlight, 1.0f);
    visual.SizeCurve = AnimationCurve::Constant(0.0f, kFlight, 1.0f);
    visual.initialPoolSize = 4;
    ItemType& kind = AddAsset<ItemType>(name);
    kind.Name = name;
    kind.Drop = Ref<ItemTransfer>(&visual);
    return kind;
  }

  ScriptableInt& MakeShared(const std::string& name, int value) {
    ScriptableInt& c = AddAsset<ScriptableInt>(name);
    c.SetInitialValue(value);
    return c;
  }

  // A pile of `kind` on a node of its own; call inside Build.
  ItemHoarder& Pile(const std::string& name, ItemType& kind, int capacity, const glm::vec3& at = glm::vec3(0.0f),
                    GameObject* parent = nullptr) {
    ItemHoarder& pile = Node(name, at, parent).AddComponent<ItemHoarder>();
    pile.type = &kind;
    pile.capacity = ScriptableProperty<int>::Constant(capacity);
    pile.cellsCount = {2, 2, 2};
    pile.size = {0.5f, 0.3f, 0.5f};
    return pile;
  }

  // A visual of the kind lying at `at`, as sources make them.
  ItemTransfer& Visual(ItemType& kind, const glm::vec3& at = glm::vec3(0.0f, 5.0f, 0.0f)) {
    return *kind.Drop->Create(at, glm::vec3(0.0f, 0.0f, 1.0f));
  }

  // Piles the pile up without flights.
  void Stock(ItemHoarder& pile, int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(pile.AddItem(Visual(*pile.type), false));
  }

  // Takes the pile's top item and sends it home.
  static void TakeOne(ItemHoarder& pile) {
    ItemTransfer* item = pile.UseItem();
    ASSERT_NE(item, nullptr) << "the pile is empty";
    item->gameObject().SetActive(false);
  }

  // Frames until no visual of the pile is flying any more.
  void Land(const ItemHoarder& pile) {
    for (int frames = 0; frames < 600; ++frames) {
      bool flying = false;
      for (const auto& r : pile.items()) flying = flying || (r && r->flying());
      if (!flying) return;
      Frames(1);
    }
    ADD_FAILURE() << "still flying";
  }

  // A carrier standing far from everything: the player's (a column on its back, may pick
  // up) or a worker's (a bag). Call inside Build.
  struct Carrier {
    Container* container = nullptr;
    GameObject* node = nullptr;
  };
  Carrier MakeCarrier(const std::string& name, bool player, int capacity = 10) {
    Carrier c;
    c.node = &Node(name, Away());
    c.node->SetTag("Container");
    c.node->AddComponent<SphereCollider>().radius = 0.4f;
    GameObject& packNode = Node(name + "Pack", Away() + glm::vec3(0.0f, 1.0f, 0.0f), c.node);
    CarrierPack* pack = player ? static_cast<CarrierPack*>(&packNode.AddComponent<CarrierPack_Stack>())
                               : static_cast<CarrierPack*>(&packNode.AddComponent<CarrierPack_Bag>());
    c.container = &c.node->AddComponent<Container>();
    c.container->capacity = &MakeShared(name + "Capacity", capacity);
    c.container->pack = Ref<CarrierPack>(pack);
    c.container->IsPickupAllowed = player;
    return c;
  }

  // A trigger zone around a pile's node.
  static void AddTrigger(ItemHoarder& pile) {
    BoxCollider& box = pile.gameObject().AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 2.0f, 2.0f};
  }

  glm::vec3 Away() const { return {40.0f, 0.0f, 40.0f}; }
  // Walks a carrier into (or out of) a zone and lets the physics notice it.
  void WalkTo(const Carrier& c, const glm::vec3& at) {
    c.node->transform().SetPosition(at);
    StepPhysics();
  }
  // Frames until at least one physics step ran.
  void StepPhysics() {
    const float before = Time::fixedTime();
    while (Time::fixedTime() == before) Frames(1);
  }

  // Gives a carrier items of a kind, with their visuals in its pack.
  void Load(const Carrier& c, ItemType& kind, int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(c.container->PickItem(Visual(kind, c.container->BasePos()), &kind));
    RunFor(kFlight + 0.05);
  }
  static int Carried(const Carrier& c, const ItemType& kind) { return c.container->inventory()->GetAmount(&kind); }
};

}  // namespace clinic::test
