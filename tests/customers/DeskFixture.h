#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "customers/Behaviour_CheckIn.h"
#include "customers/Behaviour_CheckOut.h"
#include "customers/Behaviour_Eat.h"
#include "customers/CustomerFixture.h"
#include "customers/Emoji.h"
#include "customers/Reception.h"
#include "customers/Reception_CheckIn.h"
#include "customers/SitPoint.h"
#include "economy/CashStack.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "player/InteractZone.h"
#include "player/PickupItem_Cash.h"

namespace clinic::test {

// The customer fixture with real desks: a check-in desk whose line runs from (-6, 0, -1)
// towards (-2, 0, 6), a check-out desk whose line runs from (6, 0, -1) towards (10, 0, 8)
// with its cash stack behind it, cash notes worth 5, and customer templates that check in
// or check out for real. A spawner (spawning nothing by itself) counts the customers inside.
class DeskFixture : public CustomerFixture {
 protected:

  void SetUp() override {
    CustomerFixture::SetUp();
    MakeCash();
    data = &MakeData({10}, {4});
    idle = &MakeTemplate("Idle", {{"idle", Step_Test::Ends::Later}});
  }

  // A cash stack on a node of its own; call inside Build.
  CashStack& Stack(const std::string& name, const glm::vec3& at) {
    CashStack& stack = Node(name, at).AddComponent<CashStack>();
    stack.cellsCount = {3, 4, 2};
    stack.size = {0.5f, 0.1f, 0.3f};
    stack.cashPrefab = Ref<PickupItem_Cash>(note);
    stack.currencyInventory = currency;
    return stack;
  }

  // A reception point node facing +z at `at`.
  Transform& Point(const std::string& name, const glm::vec3& at) { return Node(name, at).transform(); }

  // Call inside Build: the floor, the guide and both desks, and a spawner that counts who
  // is inside without spawning by itself.
  void Desks() {
    Floor();
    checkIn = &Node("CheckInDesk", {-6.0f, 0.0f, -3.0f}).AddComponent<Reception_CheckIn>();
    checkIn->receptionPoint = Ref<Transform>(&Point("CheckInPoint", {-6.0f, 0.0f, -2.0f}));
    checkIn->standPoint = Ref<Transform>(&Point("CheckInStand", {-7.5f, 0.0f, -3.0f}));
    checkIn->startDistance = 1.0f;
    checkIn->curveAmount = 2.0f;
    checkIn->lineEndX = -2.0f;
    checkIn->lineEndZ = 6.0f;
    checkIn->receptRate = 0.5f;
    checkIn->CustomerWaitDuration = 0.5f;
    checkout = &Node("CheckoutDesk", {6.0f, 0.0f, -3.0f}).AddComponent<Reception>();
    checkout->receptionPoint = Ref<Transform>(&Point("CheckoutPoint", {6.0f, 0.0f, -2.0f}));
    checkout->workerStandPoint = Ref<Transform>(&Point("CashierStand", {6.0f, 0.0f, -4.0f}));
    checkout->startDistance = 1.0f;
    checkout->curveAmount = 2.0f;
    checkout->lineEndX = 10.0f;
    checkout->lineEndZ = 8.0f;
    checkout->Stack = Ref<CashStack>(&Stack("CheckoutStack", {7.0f, 0.0f, -5.0f}));
    guide->reception_CheckIn = InterfaceRef<IReception>(checkIn);
    guide->reception_Checkout = InterfaceRef<IReception>(checkout);
    spawner = &Spawner(*idle, *data);
    spawner->canSpawn = &AddAsset<ScriptableBool>("NoSpawning");  // false
  }

  // A customer template that checks in, walks off to (0, 0, 12) (the step called `name`)
  // and stays there 100 s.
  BehaviourManager& CheckInTemplate(const std::string& name) {
    BehaviourManager& m = MakeTemplate(name, {});
    m.initialPoolSize = 6;
    Behaviour_CheckIn& in = m.gameObject().AddComponent<Behaviour_CheckIn>();
    Step_Test& away = m.gameObject().AddComponent<Step_Test>();
    away.label = name;
    away.ends = Step_Test::Ends::OnArrival;
    away.walkTo = {0.0f, 0.0f, 12.0f};
    Step_Test& stay = m.gameObject().AddComponent<Step_Test>();
    stay.label = name + "Stay";
    stay.ends = Step_Test::Ends::Later;
    stay.duration = 100.0f;
    m.behaviours = {Ref<Behaviour>(&in), Ref<Behaviour>(&away), Ref<Behaviour>(&stay)};
    return m;
  }

  // A customer template that only checks out; its bill and bed are set per customer
  // (Bill). Its shopping and treatment steps are there to be read, not run.
  Behaviour_CheckOut& CheckOutTemplate(const std::string& name, float dropRate = 0.2f, int tipChance = 0) {
    BehaviourManager& m = MakeTemplate(name, {});
    m.initialPoolSize = 4;
    GameObject& t = m.gameObject();
    t.AddComponent<Behaviour_GetItem>();
    t.AddComponent<Behaviour_Eat>();
    Behaviour_CheckOut& out = t.AddComponent<Behaviour_CheckOut>();
    out.cash_pref = Ref<PickupItem_Cash>(note);
    out.cashDropRate = dropRate;
    out.TipDropChance = tipChance;
    m.behaviours = {Ref<Behaviour>(&out)};
    return out;
  }

  // Sets a new customer's bill (and bed) before its check-out starts.
  static Behaviour_CheckOut& Bill(BehaviourManager& customer, int price, SitPoint* bed = nullptr) {
    customer.GetComponent<Behaviour_GetItem>()->ReceptPrice = price;
    customer.GetComponent<Behaviour_Eat>()->sitPoint = Ref<SitPoint>(bed);
    return *customer.GetComponent<Behaviour_CheckOut>();
  }

  // An emoji template that opens for `open` seconds and closes in 0.25 s.
  Emoji& EmojiTemplate(const std::string& name, float open = 0.5f) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    Animation& clips = t.AddComponent<Animation>();
    clips.clips = {AnimationClip("Emoji_Open", 0.2f), AnimationClip("Emoji_Close", kEmojiClose)};
    Emoji& e = t.AddComponent<Emoji>();
    e.openDuration = open;
    e.initialPoolSize = 2;
    return e;
  }

  // Frames until `done` holds, at most `seconds`; false when it never did.
  template <class F>
  bool Until(F&& done, double seconds = 20.0) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  static float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

  static constexpr float kEmojiClose = 0.25f;
  CustomerData* data = nullptr;
  BehaviourManager* idle = nullptr;
  Reception_CheckIn* checkIn = nullptr;
  Reception* checkout = nullptr;
  CustomerSpawner* spawner = nullptr;
};

}  // namespace clinic::test
