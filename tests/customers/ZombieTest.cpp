/*
 * Follows a zombie customer through a whole visit: it empties a shelf, lies on a ward's bed, turns
 * into a person there, pays and goes home, while the spawner schedules another. Clinic has to run
 * first in a test, as it builds the floor, ward, shelf and spawner that the members point to; the
 * zombie's own steps come from MakeZombie. Tests then run frame by frame and compare times with
 * the spawner's timer, the glow and the camera's look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "customers/Behaviour_VIPCheckout.h"
#include "customers/CharSwap.h"
#include "customers/WardFixture.h"
#include "platform/render/MeshRenderer.h"

namespace clinic::test {
namespace {

// Zombies that empty a shelf of seven pills (price 1), lie on a bed of a ward and change there.
class ZombieTest : public WardFixture {
 protected:
  void SetUp() override {
    WardFixture::SetUp();
    pills = &MakeKind("Pills");
    pills->Price = 1;
    data = &MakeData({3}, {4});
  }

  // The zombie template: shopping (isVIP), treatment, the zombie's check-out, with a
  // zombie model shown and a person model hidden, each with a drawn body.
  BehaviourManager& MakeZombie() {
    BehaviourManager& manager = MakeTemplate("Zombie", {});
    GameObject& t = manager.gameObject();
    auto& templates = AssetRegistry::Instance().templates();
    Behaviour_GetItem& shop = t.AddComponent<Behaviour_GetItem>();
    shop.isVIP = true;
    shop.data = data;
    shop.pickRate = 0.2f;
    GameObject& hold = templates.CreateObject("Hold", &t.transform());
    hold.transform().SetLocalPosition({0.0f, 1.0f, 0.3f});
    shop.stackPoint = Ref<Transform>(&templates.CreateObject("Stack", &hold.transform()).transform());
    Behaviour_Eat& eat = t.AddComponent<Behaviour_Eat>();
    eat.EatRate = 0.5f;
    eat.foodHoldPoint = Ref<Transform>(&hold.transform());
    GameObject& zombieModel = templates.CreateObject("ZombieModel", &t.transform());
    zombieModel.AddComponent<MeshRenderer>();
    Animator& zombieMoves = zombieModel.AddComponent<Animator>();
    zombieMoves.SetRuntimeAnimatorController(&Moves());
    // Walking drives the zombie's animator at first; the check-out step gets both animators below,
    // since the moves pass to the person after the swap.
    t.GetComponent<NavmeshMovement>()->Anim = Ref<Animator>(&zombieMoves);
    GameObject& personModel = templates.CreateObject("PersonModel", &t.transform());
    personModel.AddComponent<MeshRenderer>();
    Animator& personMoves = personModel.AddComponent<Animator>();
    personMoves.SetRuntimeAnimatorController(&Moves());
    personModel.SetActive(false);
    CharSwap& swap = t.AddComponent<CharSwap>();
    swap.glowColor = {1.0f, 1.0f, 0.5f, 1.0f};
    swap.firstChar = Ref<GameObject>(&zombieModel);
    swap.SwapChar = Ref<GameObject>(&personModel);
    swap.ps = Ref<ParticleSystem>(&templates.CreateObject("Burst", &t.transform()).AddComponent<ParticleSystem>());
    Behaviour_VIPCheckout& pay = t.AddComponent<Behaviour_VIPCheckout>();
    pay.cash_pref = Ref<PickupItem_Cash>(note);
    pay.NormalMode = Ref<Animator>(&personMoves);
    pay.ZombieMode = Ref<Animator>(&zombieMoves);
    pay.charSwap = Ref<CharSwap>(&swap);
    // The order of the visit: it shops, is treated, then changes and pays.
    manager.behaviours = {Ref<Behaviour>(&shop), Ref<Behaviour>(&eat), Ref<Behaviour>(&pay)};
    return manager;
  }

  // The floor, a ward of one bed, a shelf of seven pills and a spawner whose zombie timer
  // runs every 3 s and that sends no ordinary customers.
  void Clinic(bool withCamera = false) {
    BehaviourManager& customer = MakeTemplate("Customer", {{"c"}});
    BehaviourManager& zombie = MakeZombie();
    Build([&](Scene&) {
      Floor();
      ward = &Ward("WardA", {{-4.0f, 0.0f, 6.0f}});
      spawner = &Spawner(customer, *data, &zombie);
      // Left unset, this flag holds ordinary customers back while the zombie timer still runs.
      spawner->canSpawn = &AddAsset<ScriptableBool>("Never");
      // Only the camera test asks for a rig; otherwise rig_ and camera stay null.
      if (withCamera) {
        GameObject& rig = Node("Rig", {0.0f, 10.0f, -8.0f});
        rig_ = &rig.AddComponent<CameraController>();
        rig_->FollowSpeed = 0.2f;
        camera = &rig.AddComponent<CameraFocusManager>();
      }
    });
    ward->Unlock(true);
    shelf = &StockedShelf("PillShelf", *pills, {4.0f, 0.0f, 4.0f}, 7);
  }

  // Runs frame by frame until `done` holds; false after `seconds`.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  std::vector<int> ThrownNotes() {
    std::vector<int> values;
    for (PickupItem_Cash* n : engine.scene().FindObjectsOfType<PickupItem_Cash>()) {
      // Inactive notes are skipped, so an empty list means that no note is in play at this moment.
      if (n->gameObject().activeInHierarchy()) values.push_back(n->Value());
    }
    // Sorting over reverse iterators puts the largest first, so a bill of 14 reads 5, 5, 4
    // whatever the order found.
    std::sort(values.rbegin(), values.rend());
    return values;
  }

  static GameObject& Model(BehaviourManager& m, const char* name) {
    // Looks at direct children only, which is where MakeZombie puts both models; a missing name
    // throws and ends the test.
    for (Transform* c : m.transform().children()) {
      if (c->gameObject().name() == name) return c->gameObject();
    }
    throw std::runtime_error(name);
  }

  ItemType* pills = nullptr;
  CustomerData* data = nullptr;
  SitPointUnlocker* ward = nullptr;
  CustomerSpawner* spawner = nullptr;
  ItemShelf* shelf = nullptr;
  CameraController* rig_ = nullptr;
  CameraFocusManager* camera = nullptr;
};

TEST_F(ZombieTest, AZombieEmptiesAShelfChangesOnItsBedPaysDoubleOntoTheBedAndTheNextOneIsScheduled) {
  Clinic();
  SitPoint& bed = Bed(*ward, 0);
  CashStack& stack = *bed.BedStack;
  ASSERT_TRUE(RunUntil([&] { return spawner->latestZombie.get() != nullptr; }, 4.0));
  BehaviourManager& zombie = *spawner->latestZombie.get();
  auto& shop = *zombie.GetComponent<Behaviour_GetItem>();
  auto& eat = *zombie.GetComponent<Behaviour_Eat>();
  auto& swap = *zombie.GetComponent<CharSwap>();
  GameObject& zombieModel = Model(zombie, "ZombieModel");
  GameObject& personModel = Model(zombie, "PersonModel");

  ASSERT_TRUE(RunUntil([&] { return eat.sitPoint.get() == &bed; }, 10.0));
  EXPECT_EQ(shelf->hoarder->ItemCount(), 0) << "the shelf was emptied";
  // Seven pills at price 1 make 7, doubled to 14 for a zombie; the notes and the stack below must
  // come to the same sum.
  EXPECT_EQ(shop.ReceptPrice, 2 * 7 * 1) << "twice the price";

  // Done with its items it still lies there changing, and the bed is free at once.
  ASSERT_TRUE(RunUntil([&] { return swap.swapping(); }, 10.0));
  EXPECT_EQ(bed.hoarder->ItemCount(), 0) << "a zombie leaves no waste";
  EXPECT_TRUE(guide->HasPoint());
  EXPECT_TRUE(zombieModel.activeSelf());
  EXPECT_FALSE(personModel.activeSelf());
  EXPECT_TRUE(zombieModel.GetComponent<Animator>()->GetBool("Eat")) << "the zombie stays lying down";
  RunFor(0.5);
  EXPECT_GT(swap.glow(), 0.5f) << "the glow rises";
  EXPECT_GT(zombieModel.GetComponent<MeshRenderer>()->GetColor("_EmissionColor").x, 0.5f) << "and shows";
  EXPECT_FALSE(zombie.finishRaised());
  // Now 0.9 s into the change: the models have switched, but the bill waits until the glow is
  // gone.
  RunFor(0.4);
  EXPECT_FALSE(zombieModel.activeSelf()) << "swapped";
  EXPECT_TRUE(personModel.activeSelf());
  // The person's animator is a different one, so the lying pose has to be set on it again or the
  // person would stand up.
  EXPECT_TRUE(personModel.GetComponent<Animator>()->GetBool("Eat")) << "the person lies on the bed";
  EXPECT_TRUE(ThrownNotes().empty()) << "nothing paid before the glow has faded";

  ASSERT_TRUE(RunUntil([&] { return !ThrownNotes().empty(); }, 2.0));
  EXPECT_EQ(ThrownNotes(), (std::vector<int>{5, 5, 4})) << "the whole bill in one frame";
  // Read in the frame that threw the notes, with no step between, so paying and raising the finish
  // belong together.
  EXPECT_TRUE(zombie.finishRaised()) << "paid: the spawner hears of it";
  EXPECT_FLOAT_EQ(swap.glow(), 0.0f);
  EXPECT_EQ(personModel.GetComponent<MeshRenderer>()->GetColor("_EmissionColor").x, 0.0f) << "no glow is left";
  EXPECT_TRUE(personModel.GetComponent<Animator>()->GetBool("Walk"));
  // Time for the thrown notes to land on the bed's stack; it also counts toward the 3 s to the
  // next zombie.
  RunFor(0.5);
  EXPECT_EQ(stack.CashAmount(), 14);

  // The next zombie comes 3 s after the payment (the shelf has pills again).
  Stock(*shelf->hoarder, 2);
  // 0.5 + 2.3 = 2.8 s after the payment is just before the timer's 3 s, and the 0.4 s that follow
  // bring it to 3.2 s.
  RunFor(2.3);
  EXPECT_EQ(spawner->latestZombie.get(), &zombie);
  RunFor(0.4);
  EXPECT_NE(spawner->latestZombie.get(), &zombie) << "zombies keep coming";

  // At the exit the first one takes its zombie look again and goes home.
  ASSERT_TRUE(RunUntil([&] { return !zombie.gameObject().activeSelf(); }, 20.0));
  EXPECT_TRUE(zombieModel.activeSelf());
  EXPECT_FALSE(personModel.activeSelf());
  EXPECT_FALSE(zombieModel.GetComponent<Animator>()->GetBool("Eat")) << "its next visit starts on its feet";
}

TEST_F(ZombieTest, TheCameraShowsANewZombieForTwoSecondsOneSecondAfterItCame) {
  Clinic(true);
  Frames(2);
  const float usual = rig_->FollowSpeed;
  // Sent by hand so that its arrival is the zero of the times below: nothing at 0.9 s, looking
  // from 1.05 s to 2.95 s, back by 3.1 s.
  BehaviourManager* zombie = spawner->SpawnZombie();
  ASSERT_NE(zombie, nullptr);
  RunFor(0.9);
  EXPECT_FALSE(camera->isPlugedOut);
  RunFor(0.15);
  EXPECT_TRUE(camera->isPlugedOut) << "the player is held while the camera looks";
  // 0.2 * 2.5 = 0.5 while the camera looks at the zombie.
  EXPECT_FLOAT_EQ(rig_->FollowSpeed, usual * 2.5f);
  // PosFunc is called on the next line, so an empty one has to end the test here.
  ASSERT_TRUE(rig_->PosFunc);
  ExpectNear(rig_->PosFunc(), zombie->transform().position(), "following the zombie");
  RunFor(1.9);
  EXPECT_TRUE(camera->isPlugedOut);
  RunFor(0.15);
  EXPECT_FLOAT_EQ(rig_->FollowSpeed, usual) << "back after 2 s";
}

}  // namespace
}  // namespace clinic::test
