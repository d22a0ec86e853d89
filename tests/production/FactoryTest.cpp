/*
 * Takes one machine through being bought, consuming material, producing and standing blocked, and
 * checks its piles, its animator flag and the worker registries on the way. SetUp wires the
 * machine together and counts its product events in `produced`; the tests unlock it, supply
 * material and let time run. Tests that fill the pile with Stock call CheckProduction themselves,
 * while the one that uses AddItem expects the landing to start production.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "production/Factory.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

// A machine with a material pile (capacity 8) and a product pile (capacity 2), making one
// product from `resourcePerItem` materials in 1 s, its body hidden until bought.
class FactoryTest : public ProductionFixture {
 protected:
  // The assets come before Build because the components made there refer to them. The Factory sits
  // on the outer node while the piles, produce point and animator hang under Body, so hiding the
  // body leaves the Factory's own object active.
  void SetUp() override {
    ProductionFixture::SetUp();
    gauze = &MakeKind("Gauze");
    bandage = &MakeKind("Bandage");
    duration = &AddAsset<ScriptableFloat>("BandageDuration");
    duration->SetInitialValue(1.0f);
    unlocked = &AddAsset<ScriptableBool>("BandageTableUnlocked");
    controller = &AddAsset<AnimatorController>("Machine");
    controller->AddParameter("Working", AnimatorController::ParameterType::Bool);
    controller->AddLayer("Base").AddState("Idle", 1.0f);
    Build([&](Scene&) {
      GameObject& node = Node("BandageTable", {-10.0f, 0.0f, -2.0f});
      factory = &node.AddComponent<Factory>();
      GameObject& body = Node("Body", {-10.0f, 0.0f, -2.0f}, &node);
      material = &Pile("Material", *gauze, 8, {-11.5f, 0.5f, -2.0f}, &body);
      material->hoarderType = HoarderType::Factory;
      product = &Pile("Product", *bandage, 2, {-8.5f, 0.5f, -2.0f}, &body);
      product->hoarderType = HoarderType::Provider;
      GameObject& point = Node("ProducePoint", {-10.0f, 1.0f, -2.0f}, &body);
      Animator& anim = body.AddComponent<Animator>();
      anim.SetRuntimeAnimatorController(controller);
      factory->material_hoarder = Ref<ItemHoarder>(material);
      factory->product_hoarder = Ref<ItemHoarder>(product);
      factory->producePoint = Ref<Transform>(&point.transform());
      // Bound to the asset rather than to a copied number, which lets a test change the duration
      // while a product is being made.
      factory->produceDuration = ScriptableProperty<float>::Shared(*duration);
      factory->unlockBool = unlocked;
      factory->graphic = Ref<GameObject>(&body);
      factory->anim = {Ref<Animator>(&anim)};
    });
    factory->ItemProduceEvent.Add([this] { ++produced; });
  }

  // The name must match the Bool parameter that SetUp adds to the controller.
  bool Working() const { return factory->anim[0]->GetBool("Working"); }

  ItemType* gauze = nullptr;
  ItemType* bandage = nullptr;
  ScriptableFloat* duration = nullptr;
  ScriptableBool* unlocked = nullptr;
  AnimatorController* controller = nullptr;
  Factory* factory = nullptr;
  ItemHoarder* material = nullptr;
  ItemHoarder* product = nullptr;
  int produced = 0;
};

TEST_F(FactoryTest, StaysHiddenAndIdleUntilBoughtThenRegistersBothPilesAndSetsItsFlag) {
  factory->Unlock(false);
  EXPECT_FALSE(factory->graphic->activeSelf());
  EXPECT_FALSE(unlocked->Value());
  EXPECT_TRUE(WorkerData::ActiveFactories().empty());

  factory->JustUnlocked();
  EXPECT_TRUE(factory->graphic->activeSelf());
  EXPECT_TRUE(unlocked->Value());
  // An ASSERT, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(WorkerData::ActiveFactories().size(), 1u);
  EXPECT_EQ(WorkerData::ActiveFactories()[0].get(), material);
  EXPECT_EQ(WorkerData::Provider(bandage), product);

  factory->Unlock(true);  // a second unlock registers nothing twice
  EXPECT_EQ(WorkerData::ActiveFactories().size(), 1u);
}

TEST_F(FactoryTest, TurnsEachMaterialIntoAProductOverTheProductionTime) {
  factory->Unlock(true);
  ASSERT_TRUE(material->AddItem(Visual(*gauze), true));
  Land(*material);
  ASSERT_TRUE(factory->isProducing()) << "material arriving starts production";
  EXPECT_EQ(material->ItemCount(), 0);
  RunFor(kFlight + 0.05);
  EXPECT_TRUE(Working()) << "the machine works once the material is inside";
  EXPECT_EQ(produced, 0);

  // Together the two runs last 1.05 s whatever kFlight is, so the material's flight falls within
  // the 1 s production time instead of adding to it.
  RunFor(1.0 - kFlight);
  EXPECT_EQ(produced, 1);
  EXPECT_FALSE(factory->isProducing());
  EXPECT_FALSE(Working());
  EXPECT_EQ(product->ItemCount(), 1) << "the product counts at once, while it flies";
}

// With three materials a product, 5 - 3 leaves 2, too few for another round; one more makes 3 and
// production can start again.
TEST_F(FactoryTest, ConsumesSeveralMaterialsPerProductAndWaitsForEnough) {
  factory->resourcePerItem = 3;
  factory->Unlock(true);
  Stock(*material, 5);
  factory->CheckProduction();
  EXPECT_TRUE(factory->isProducing());
  EXPECT_EQ(material->ItemCount(), 2) << "three taken: two vanish, one flies in";
  RunFor(1.3);
  EXPECT_EQ(produced, 1);
  EXPECT_FALSE(factory->isProducing()) << "two are not enough for the next";
  Stock(*material, 1);
  factory->CheckProduction();
  EXPECT_TRUE(factory->isProducing());
}

// Four materials could make four products, but the product pile holds two. In 3 s two are made,
// the pile is full and 4 - 2 = 2 materials stay untouched. Nothing calls CheckProduction after the
// take, so the restart has to follow from UseItem itself.
TEST_F(FactoryTest, AFullProductPileBlocksProductionUntilAProductIsTaken) {
  factory->Unlock(true);
  Stock(*material, 4);
  factory->CheckProduction();
  RunFor(3.0);
  EXPECT_EQ(produced, 2);
  EXPECT_FALSE(product->HasSpace());
  EXPECT_FALSE(factory->isProducing());
  EXPECT_EQ(material->ItemCount(), 2);

  ItemTransfer* taken = product->UseItem();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(factory->isProducing()) << "taking a product restarts it at once";
}

TEST_F(FactoryTest, SpeedAndTheSharedDurationApplyToTheProductInProgress) {
  factory->Unlock(true);
  Stock(*material, 2);
  factory->CheckProduction();
  // Set after production has begun, so the product under way has to speed up: 1 s / 2 = 0.5 s,
  // just inside the 0.55 s run.
  factory->SetSpeedMulitplier(2.0f);
  RunFor(0.55);
  EXPECT_EQ(produced, 1) << "twice as fast: 0.5 s";

  // The next one starts 0.2 s later; raising the duration mid-way lengthens it.
  RunFor(0.3);
  // Makes sure the duration changes while a product is in progress and not in the pause between
  // two.
  ASSERT_TRUE(factory->isProducing());
  // At double speed the second product now needs up to 2 / 2 = 1 s instead of 0.5 s. It has run
  // for about 0.15 s, so after 0.6 s more the old duration would have finished it and the new one
  // has not; a further 0.5 s carries it past the end.
  duration->SetValue(2.0f);
  RunFor(0.6);
  EXPECT_EQ(produced, 1);
  RunFor(0.5);
  EXPECT_EQ(produced, 2);
}

}  // namespace
}  // namespace clinic::test
