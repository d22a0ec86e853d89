#pragma once

#include <string>

#include "economy/ShopButton.h"
#include "platform/interface/Button.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"
#include "ui/ShopOpenButton.h"

namespace clinic {

// Open the shop and buy an upgrade. The shop-open button is hidden until the step is
// reached and appears 1 s after it is targeted, with its hints and the hand. While the
// step waits for the purchase, and the player can pay for the upgrade, the shop's close
// button is hidden, so the lesson is finished before the shop is left; a player who cannot
// pay keeps the close button. The purchase shows the close button with its hint (the hint
// goes at the first click on it) and completes the step. An upgrade already at its last
// level completes the step at once.
class ShopButton_Tutorial : public ComponentOf<ShopButton_Tutorial, TutorialStep> {
 public:
  static constexpr float kShowDelay = 1.0f;

  // Authored.
  Ref<ShopOpenButton> targetButton;
  Ref<ShopButton> targetUpgrade;
  Ref<const Sprite> tut_icon;
  Ref<GameObject> HandTutorial;
  Ref<Button> closeBtn;
  Ref<GameObject> closeBtn_tutorial;

  Runtime<bool> entered = false;

  TutorialType Type() const override { return TutorialType::None; }
  glm::vec3 BasePoint() const override { return glm::vec3(0.0f); }
  std::string EventName() const override { return "UpgradeCap"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {entered ? 1 : 0, 1}; }
  std::string Description() const override { return "Upgrade chef capacity"; }
  const Sprite* icon() const override { return tut_icon.get(); }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 0.3f; }
  float focusZoomAmount() const override { return 0.8f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return true; }

  void StartTutorial();

  void Awake() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&ShopButton_Tutorial::StartTutorial>("StartTutorial"); }

 protected:
  void Prepare() override;
  void Targeted() override;

 private:
  void OnBuy();
  void onCloseBtnClick();
  // The close button is hidden only while the purchase is awaited and can be paid.
  void UpdateCloseButton();

  Runtime<ListenId> buyListen_;
  Runtime<ListenId> moneyListen_;
  Runtime<ListenId> closeListen_;
  Runtime<bool> waiting_ = false;
};

}  // namespace clinic
