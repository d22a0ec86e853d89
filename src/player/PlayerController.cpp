/*
 * Gates joystick input to the motor on three flags: game started, panel open and focus unplugged.
 * The event handlers and Plug set their flag and call Refresh, which works out the wanted state
 * and lets Connect add or remove the input listeners. Awake has to find the motor before Start can
 * freeze it.
 */
#include "player/PlayerController.h"

#include "platform/scene/GameObject.h"
#include "core/GameUIPanelsManager.h"

namespace clinic {

void PlayerController::Awake() {
  motor_ = Ref<CharacterMotor>(GetComponent<CharacterMotor>());
  if (playerTransform) playerTransform->SetTransform(&transform());
}

void PlayerController::Start() {
  if (CharacterMotor* m = motor_.get()) m->SetCanMove(false, false);
  // Read directly, because a panel opened before the listeners below exist would otherwise go
  // unnoticed.
  panelOpen_ = GameUIPanelsManager::IsAnyPanelActive();
  Refresh();
  AnnounceMain(this);
  Listen(GameUIPanelsManager::OnAllPanelsHide, &PlayerController::OnAllPanelsHide);
  Listen(GameUIPanelsManager::OnAnyPanelShow, &PlayerController::OnAnyPanelShow);
  if (GameStart) gameStartListen_ = Listen(GameStart->Event, &PlayerController::OnGameStart);
}

std::function<glm::vec3()> PlayerController::CamlookPos() {
  // The closure keeps the last position seen, so the camera still gets a valid point after the
  // node is gone.
  return [node = Ref<Transform>(&transform()), last = transform().position()]() mutable {
    if (Transform* t = node.get()) last = t->position();
    return last;
  };
}

void PlayerController::OnGameStart() {
  // The start is handled once; raising the event again changes nothing here.
  StopListening(gameStartListen_);
  if (CharacterMotor* m = motor_.get()) m->SetCanMove(true, true);
  gameStarted_ = true;
  Refresh();
}

void PlayerController::OnAnyPanelShow() {
  panelOpen_ = true;
  Refresh();
}

void PlayerController::OnAllPanelsHide() {
  panelOpen_ = false;
  Refresh();
}

void PlayerController::Plug(bool plug) {
  focusUnplugged_ = !plug;
  Refresh();
}

void PlayerController::Refresh() {
  const bool want = gameStarted_ && !panelOpen_ && !focusUnplugged_;
  if (want == plugged_) return;
  Connect(want);
  // Unplugging stops the walk at once.
  if (!want) {
    // The touch listener is already removed, so the finger's release would not reach the motor by
    // itself.
    if (CharacterMotor* m = motor_.get()) m->OnTouch(false);
  }
}

void PlayerController::Connect(bool connect) {
  if (connect == plugged_) return;
  // Recorded even without an input provider, so plugged() follows the flags either way.
  plugged_ = connect;
  if (!inputProvider) return;
  if (connect) {
    touchListen_ = inputProvider->AddOnTouch(*this, &PlayerController::ForwardTouch);
    dragListen_ = inputProvider->AddOnDrag(*this, &PlayerController::ForwardDrag);
  } else {
    StopListening(touchListen_);
    StopListening(dragListen_);
  }
}

void PlayerController::ForwardTouch(bool touching) {
  if (CharacterMotor* m = motor_.get()) m->OnTouch(touching);
}

void PlayerController::ForwardDrag(glm::vec3 direction, float strength) {
  if (CharacterMotor* m = motor_.get()) m->Move(direction, strength);
}

}  // namespace clinic
