#pragma once

#include <string>

#include "economy/ShopButton.h"
#include "platform/interface/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "tutorial/TutorialStep.h"

namespace clinic {

// Buy an upgrade, then close the shop. While the step waits for the purchase, and the
// player can pay for it, the shop's close button is hidden (never before the step is
// reached: a player is never kept inside the shop); after the purchase the close button
// shows and its first click completes the step. An upgrade already at its last level
// completes the step at once.
class ShopButtonBuy : public ComponentOf<ShopButtonBuy, TutorialStep> {
 public:
  // Authored.
  Ref<ShopButton> targetButton;
  Ref<GameObject> tutorialObject;  // the hint on the upgrade
  Ref<Button> closeBtn;

  TutorialType Type() const override { return TutorialType::None; }
  glm::vec3 BasePoint() const override { return glm::vec3(0.0f); }
  std::string EventName() const override { return "Buy upgrade"; }
  glm::vec2 PointerAreaSize() const override { return {1.0f, 1.0f}; }
  std::pair<int, int> GetProgress() const override { return {0, 1}; }
  std::string Description() const override { return ""; }
  const Sprite* icon() const override { return nullptr; }
  bool focus() const override { return false; }
  float startFocusDelay() const override { return 0.0f; }
  float focusZoomAmount() const override { return 1.0f; }
  float focusDuration() const override { return 2.0f; }
  bool hasUI() const override { return false; }

  void Awake() override;

 protected:
  void Targeted() override;

 private:
  void ItemBuy();
  void OnClose();
  void UpdateCloseButton();

  Runtime<ListenId> buyListen_;
  Runtime<ListenId> moneyListen_;
  Runtime<ListenId> closeListen_;
  Runtime<bool> waiting_ = false;
};

}  // namespace clinic
