#pragma once

#include <functional>

#include "core/ICameraTarget.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/CharacterMotor.h"
#include "player/InputProvider.h"

namespace clinic {

// Sits on the player's character: publishes its node, keeps it frozen until the game
// starts, connects the joystick to the motor, and is the camera's main target.
//
// The joystick is plugged exactly while the game has started, no full-screen panel is
// open and no camera focus that unplugs the player runs; asking twice changes nothing.
class PlayerController : public ComponentOf<PlayerController>, public ICameraTarget {
 public:
  // Authored.
  ScriptableEvent* GameStart = nullptr;
  InputProvider* inputProvider = nullptr;
  ScriptableTransform* playerTransform = nullptr;

  CharacterMotor* motor() const { return motor_.get(); }
  bool plugged() const { return plugged_; }

  std::function<glm::vec3()> CamlookPos() override;
  void Plug(bool plug) override;

  void Awake() override;
  void Start() override;

 private:
  void OnGameStart();
  void OnAnyPanelShow();
  void OnAllPanelsHide();
  void Refresh();
  void Connect(bool connect);
  // The joystick reaches the motor through these, so it never holds the motor itself.
  void ForwardTouch(bool touching);
  void ForwardDrag(glm::vec3 direction, float strength);

  Ref<CharacterMotor> motor_;
  bool gameStarted_ = false;
  bool panelOpen_ = false;
  bool focusUnplugged_ = false;
  bool plugged_ = false;
  ListenId gameStartListen_;
  ListenId touchListen_;
  ListenId dragListen_;
};

}  // namespace clinic
