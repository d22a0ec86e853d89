#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/CoreFixture.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/LevelLoad.h"
#include "core/SaveKey_Manual.h"
#include "core/ScriptableInt.h"
#include "core/IUnlockable.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/base/AnimationCurve.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Cash.h"

namespace clinic::test {

// Tells what an area did to the thing it sells, in order: "Unlock(0)", "Unlock(1)",
// "JustUnlocked".
class SoldThing : public ComponentOf<SoldThing>, public IUnlockable {
 public:
  std::vector<std::string> calls;

  void Unlock(bool unlock) override { calls.push_back(unlock ? "Unlock(1)" : "Unlock(0)"); }
  void JustUnlocked() override { calls.push_back("JustUnlocked"); }
  int JustUnlockedCount() const {
    int n = 0;
    for (const std::string& c : calls) n += c == "JustUnlocked";
    return n;
  }
};

// A running game with a currency, the player's carrier and a cash note worth 5: the
// makings of cash stacks and payment zones. Each scene starts with the scene lifecycle
// (LevelLoad), whose save event is raised by pausing the app.
class EconomyFixture : public CoreFixture {
 protected:
  static constexpr int kNoteValue = 5;
  static constexpr float kNoteFlight = 0.3f;

  void SetUp() override {
    CoreFixture::SetUp();
    cash = &MakeKind("Cash", false);
    wood = &MakeKind("Wood", false);
    currency = &AddAsset<Inventory>("CurrencyInventory");
    currency->save_prefix = "Currency_";
    currency->hasCapacity = false;
    carryCapacity = &AddAsset<ScriptableInt>("PlayerCarryCapacity");
    carryCapacity->SetInitialValue(4);
    note = &MakeNoteTemplate("CashNote", kNoteValue);
  }

  ItemTransfer& MakeVisual(const std::string& name) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    ItemTransfer& visual = t.AddComponent<ItemTransfer>();
    AssetRegistry::Instance().templates().CreateObject("Graphic", &t.transform());
    visual.DropCurve = AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 1.0f);
    visual.SizeCurve = AnimationCurve::Constant(0.0f, 0.4f, 1.0f);
    return visual;
  }

  ItemType& MakeKind(const std::string& name, bool takeSpace) {
    ItemType& kind = AddAsset<ItemType>(name);
    kind.Name = name;
    kind.TakeSpace = takeSpace;
    kind.Drop = Ref<ItemTransfer>(&MakeVisual(name + "Visual"));
    return kind;
  }

  PickupItem_Cash& MakeNoteTemplate(const std::string& name, int value) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    PickupItem_Cash& n = t.AddComponent<PickupItem_Cash>();
    n.ItemType = cash;
    n.CashValue = value;
    n.dropCurve = AnimationCurve::Linear(0.0f, 0.0f, kNoteFlight, 1.0f);
    n.heightCurve = AnimationCurve::Constant(0.0f, kNoteFlight, 0.0f);
    n.rotationSpeedCurve = AnimationCurve::Constant(0.0f, kNoteFlight, 0.0f);
    n.initialPoolSize = 8;
    return n;
  }

  // Within a Build: the scene lifecycle, which raises the save event on pause.
  void AddLevelLoad(Scene& s) { s.CreateObject("LevelLoad").AddComponent<LevelLoad>(); }

  // Within a Build: a carrier with a ball collider tagged "Container"; the player's one
  // when `player`.
  Container& AddCarrier(Scene& s, const std::string& name, const glm::vec3& position, bool player = true) {
    GameObject& body = s.CreateObject(name);
    body.SetTag("Container");
    body.transform().SetPosition(position);
    body.AddComponent<SphereCollider>().radius = 0.4f;
    Container& c = body.AddComponent<Container>();
    c.capacity = carryCapacity;
    c.IsPickupAllowed = player;
    return c;
  }

  static Collider& BodyOf(const Container& c) { return *c.GetComponent<Collider>(); }

  SaveKey_Manual& AddKey(GameObject& on, const std::string& key, bool useWorldLevel) {
    SaveKey_Manual& k = on.AddComponent<SaveKey_Manual>();
    k.useWorldLevel = useWorldLevel;
    k.CustomKey = key;
    return k;
  }

  // An area for sale: the area, its payment zone and the content the zone lies in.
  struct SaleArea {
    UnlockableArea* area = nullptr;
    ResourceCollector* zone = nullptr;
    GameObject* content = nullptr;
  };
  // Within a Build: the area `id` at `position`, saved under "World_1" + id, selling
  // `target` for `price`; its payment zone is a 2 × 2 trigger in its content that pays
  // along `curve`, a step every `rate` seconds, from the currency.
  SaleArea AddSaleArea(Scene& s, const std::string& id, std::vector<UnlockResource> price, Component& target,
                       const AnimationCurve& curve, float rate, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& root = s.CreateObject(id);
    root.transform().SetPosition(position);
    GameObject& content = s.CreateObject("Content", &root.transform());
    GameObject& zoneNode = s.CreateObject("Zone", &content.transform());
    BoxCollider& box = zoneNode.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 1.0f, 2.0f};
    ResourceCollector& zone = zoneNode.AddComponent<ResourceCollector>();
    zone.cashSpawnRate = rate;
    zone.customInventory = currency;
    zone.vpcCurve = curve;
    zone.collectPoint = &zoneNode.transform();
    UnlockableArea& area = root.AddComponent<UnlockableArea>();
    area.targetBehaviour = &target;
    area.content = &content;
    area.resource = std::move(price);
    AddKey(root, id, true);
    return {&area, &zone, &content};
  }

  int Money() const { return currency->GetAmount(cash); }
  void GiveMoney(int amount) { currency->TryAdd(cash, amount); }

  // The app goes to the background: the save event runs.
  void SaveGame() {
    engine.SendPause(true);
    engine.SendPause(false);
  }

  // Instances of the visual template out in the world.
  int ActiveCount(const ItemTransfer& visualTemplate) {
    int n = 0;
    for (ItemTransfer* v : engine.scene().FindObjectsOfType<ItemTransfer>()) {
      n += v->gameObject().activeInHierarchy() && v->gameObject().name() == visualTemplate.gameObject().name();
    }
    return n;
  }

  ItemType* cash = nullptr;
  ItemType* wood = nullptr;
  Inventory* currency = nullptr;
  ScriptableInt* carryCapacity = nullptr;
  PickupItem_Cash* note = nullptr;
};

}  // namespace clinic::test
