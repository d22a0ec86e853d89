#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "customers/Behaviour_Eat.h"
#include "customers/CustomerFixture.h"
#include "customers/SitPoint.h"
#include "customers/SitPointUnlocker.h"
#include "economy/CashStack.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "player/PickupItem_Cash.h"

namespace clinic::test {

// A test step that hands the customer `count` items of `kind` as if it had shopped: their
// visuals lie on its carried stack, in the shopping step's own queue. Completes at once.
class Step_Give : public ComponentOf<Step_Give, Behaviour> {
 public:
  ItemType* kind = nullptr;
  int count = 3;

  void StartTask() override {
    Behaviour_GetItem* shop = GetComponent<Behaviour_GetItem>();
    shop->Items.clear();
    for (int i = 0; i < count; ++i) {
      Transform& base = *shop->stackPoint.get();
      ItemTransfer* item = kind->Drop->Create(base.position(), glm::vec3(0.0f, 0.0f, 1.0f));
      item->transform().SetParent(&base, true);
      shop->Items.push_back(Ref<ItemTransfer>(item));
    }
    FinishTask();
  }
};

// Wards of beds on the customer floor: each bed with a waste plate and a cash stack, a
// curtain on the ward, and patients whose visit is: take some items, lie on a bed, then a
// long step that writes "after.start".
class WardFixture : public CustomerFixture {
 protected:

  void SetUp() override {
    CustomerFixture::SetUp();
    waste = &MakeKind("Waste");
    bandage = &MakeKind("Bandage");
    bandage->Price = 5;
    MakeCash();
  }

  // A ward whose beds stand at `beds` facing +z, each with a plate of `plateCap` at
  // bed + (1, 0.6, 0) and a cash stack at bed + (0, 0, -1.6); call inside Build.
  SitPointUnlocker& Ward(const std::string& name, const std::vector<glm::vec3>& beds, int sitIndex = 0,
                         int plateCap = 8) {
    GameObject& root = Node(name);
    SitPointUnlocker& ward = root.AddComponent<SitPointUnlocker>();
    ward.sitIndex = sitIndex;
    GameObject& body = Node(name + "Body", glm::vec3(0.0f), &root);
    ward.content = Ref<GameObject>(&body);
    Animation& curtain = Node(name + "Curtain", glm::vec3(0.0f), &body).AddComponent<Animation>();
    curtain.clips = {AnimationClip("Curtain_Open", 0.5f), AnimationClip("Curtain_Close", 0.5f)};
    ward.curtainAnim = Ref<Animation>(&curtain);
    for (size_t i = 0; i < beds.size(); ++i) {
      const std::string bedName = name + "Bed" + std::to_string(i);
      GameObject& bed = Node(bedName, beds[i], &body);
      SitPoint& seat = bed.AddComponent<SitPoint>();
      seat.Mirrored = i % 2 == 1;
      seat.hoarder = Ref<ItemHoarder>(&Pile(bedName + "Plate", *waste, plateCap, beds[i] + glm::vec3(1.0f, 0.6f, 0.0f), &bed));
      CashStack& stack = Node(bedName + "Stack", beds[i] + glm::vec3(0.0f, 0.0f, -1.6f), &bed).AddComponent<CashStack>();
      stack.cellsCount = {2, 3, 2};
      stack.cashPrefab = Ref<PickupItem_Cash>(note);
      stack.currencyInventory = currency;
      seat.BedStack = Ref<CashStack>(&stack);
      ward.points.push_back(Ref<SitPoint>(&seat));
    }
    return ward;
  }

  // The moves of patients and of the zombie's person: the bools the steps set, the poses.
  AnimatorController& Moves() {
    if (moves) return *moves;
    moves = &AddAsset<AnimatorController>("PatientMoves");
    for (const char* b : {"Mirrored", "Eat", "Hold", "Walk"}) moves->AddParameter(b, AnimatorController::ParameterType::Bool);
    auto& body = moves->AddLayer("Body");
    body.AddState("Idle", 1.0f);
    body.AddState("Eating", 1.0f, false);
    body.AddState("Eating_mirror", 1.0f, false);
    return *moves;
  }

  SitPoint& Bed(SitPointUnlocker& ward, int i) { return *ward.points[static_cast<size_t>(i)].get(); }

  // A patient template: `items` items handed over, then the treatment step at `eatRate`,
  // then "after". With an animator on the mover, a heal effect and a waiting bubble.
  Behaviour_Eat& MakePatient(const std::string& name, int items, float eatRate = 1.5f, bool vip = false) {
    BehaviourManager& manager = MakeTemplate(name, {});
    manager.initialPoolSize = 3;
    GameObject& t = manager.gameObject();
    Behaviour_GetItem& shop = t.AddComponent<Behaviour_GetItem>();
    shop.isVIP = vip;
    GameObject& hold = AssetRegistry::Instance().templates().CreateObject("Hold", &t.transform());
    hold.transform().SetLocalPosition({0.0f, 1.0f, 0.3f});
    GameObject& stack = AssetRegistry::Instance().templates().CreateObject("Stack", &hold.transform());
    shop.stackPoint = Ref<Transform>(&stack.transform());
    GameObject& bubbleHolder = AssetRegistry::Instance().templates().CreateObject("Bubbles", &t.transform());
    GameObject& bubble = AssetRegistry::Instance().templates().CreateObject("Bench", &bubbleHolder.transform());
    bubble.SetActive(false);
    GameObject& heal = AssetRegistry::Instance().templates().CreateObject("Heal", &t.transform());
    Animator& anim = t.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&Moves());
    t.GetComponent<NavmeshMovement>()->Anim = Ref<Animator>(&anim);
    Step_Give& give = t.AddComponent<Step_Give>();
    give.kind = bandage;
    give.count = items;
    Behaviour_Eat& eat = t.AddComponent<Behaviour_Eat>();
    eat.EatRate = eatRate;
    eat.foodHoldPoint = Ref<Transform>(&hold.transform());
    eat.benchUI = Ref<GameObject>(&bubble);
    ParticleSystem& ps = heal.AddComponent<ParticleSystem>();
    ps.loop = true;
    eat.heal_ps = Ref<ParticleSystem>(&ps);
    Step_Test& after = t.AddComponent<Step_Test>();
    after.label = "after";
    after.ends = Step_Test::Ends::Later;
    after.duration = 100.0f;
    manager.behaviours = {Ref<Behaviour>(&give), Ref<Behaviour>(&eat), Ref<Behaviour>(&after)};
    return eat;
  }

  // A patient made from its template at `at`; its treatment step.
  Behaviour_Eat& Admit(Behaviour_Eat& patientTemplate, const glm::vec3& at = glm::vec3(0.0f)) {
    BehaviourManager* m = patientTemplate.manager()->Create(at, nullptr, nullptr);
    EXPECT_NE(m, nullptr);
    return *m->gameObject().GetComponent<Behaviour_Eat>();
  }

  int Carried(const Behaviour_Eat& patient) { return static_cast<int>(patient.foods()->size()); }
  bool AfterStarted() const { return std::find(journal.begin(), journal.end(), "after.start") != journal.end(); }
  int AfterStarts() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "after.start")); }

  AnimatorController* moves = nullptr;
  ItemType* waste = nullptr;
  ItemType* bandage = nullptr;
};

}  // namespace clinic::test
