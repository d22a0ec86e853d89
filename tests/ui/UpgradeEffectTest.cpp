/*
 * Checks what a change of a shared float sets off: camera zoom, particles and, if the shop was
 * open, its closing and return. SetUp wires a shop button and an UpgradeEffect to the same
 * ScriptableFloat, so in this scene the value links the purchase to the effect. One test buys
 * through the button and steps time to either side of two seconds; the other sets the value
 * directly with the shop closed.
 */
#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "economy/ShopFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "ui/ShoppingPanel.h"
#include "ui/UpgradeEffect.h"

namespace clinic::test {
namespace {

// The camera rig, the shop (its content hidden) and a machine whose speed the shop raises,
// with its upgrade moment.
class UpgradeEffectTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    duration = &AddAsset<ScriptableFloat>("BandageDuration");
    duration->SetInitialValue(3.0f);
    Build([&](Scene& s) {
      GameObject& rig = s.CreateObject("Rig");
      rig.transform().SetPosition({0, 10, -8});
      camera = &rig.AddComponent<CameraController>();
      camera->FollowSpeed = 0.1f;  // seconds of smoothing
      GameObject& zoom = s.CreateObject("Zoom", &rig.transform());
      zoom.AddComponent<Camera>();
      camera->zoomCam = Ref<Transform>(&zoom.transform());
      rig.AddComponent<CameraFocusManager>();

      GameObject& root = s.CreateObject("Shop");
      GameObject& content = s.CreateObject("Content", &root.transform());
      // An inactive content object is what makes the shop start closed, which the second test
      // relies on.
      content.SetActive(false);
      shop = &root.AddComponent<ShoppingPanel>();
      shop->content = Ref<GameObject>(&content);
      button = &s.CreateObject("BandageSpeed", &content.transform()).AddComponent<ShopButton_Intsetter>();
      button->Name = "BandageSpeed";
      // Values and prices run in step: 3 matches the duration's initial value and costs 0, 2.4
      // goes with 40, 1.8 with 100.
      button->values = {3, 2.4f, 1.8f};
      button->target_float = duration;
      Prices(*button, {0, 40, 100}, {});
      AddWidgets(s, *button);
      shop->AllButtons = {Ref<ShopButton>(button)};

      GameObject& table = s.CreateObject("BandageTable");
      table.transform().SetPosition({6, 0, 4});
      effect = &table.AddComponent<UpgradeEffect>();
      effect->targetValue_F = duration;
      sparkle = &table.AddComponent<ParticleSystem>();
      // Longer than the 2.5 s the second test runs, so particles started by the change are still
      // playing when it looks.
      sparkle->duration = 3.0f;
      effect->ps = Ref<ParticleSystem>(sparkle);
    });
    Frames(3);
  }

  ScriptableFloat* duration = nullptr;
  CameraController* camera = nullptr;
  ShoppingPanel* shop = nullptr;
  ShopButton_Intsetter* button = nullptr;
  UpgradeEffect* effect = nullptr;
  ParticleSystem* sparkle = nullptr;
};

TEST_F(UpgradeEffectTest, BuyingPutsTheShopAwayShowsTheUpgradeAndBringsTheShopBack) {
  EXPECT_FALSE(sparkle->isPlaying()) << "nothing plays while nothing is bought";
  SetMoney(100);
  shop->Open_btn();
  button->Buybtn_Click();
  EXPECT_FALSE(shop->IsActive()) << "put away at once";
  EXPECT_FLOAT_EQ(camera->targetZoom(), 0.5f);
  // 1.9 s and then 0.2 s put one check just before the 2 s return and one at 2.1 s, just after it.
  RunFor(1.9);
  EXPECT_TRUE(sparkle->isPlaying()) << "played once the camera is there";
  EXPECT_FALSE(shop->IsActive());
  RunFor(0.2);
  EXPECT_TRUE(shop->IsActive()) << "back after 2 s";
}

TEST_F(UpgradeEffectTest, AChangeWhileTheShopIsClosedLeavesItClosed) {
  // No button is involved, so the effect has to react to the value itself.
  duration->SetValue(2.0f);
  RunFor(2.5);
  EXPECT_TRUE(sparkle->isPlaying());
  EXPECT_FALSE(shop->IsActive());
}

}  // namespace
}  // namespace clinic::test
