#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "camera/CameraController.h"
#include "core/ICameraTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// Decides what the camera follows: the main target (the player), or for a while a
// temporary focus that also freezes the player's input. A focus asked for while a panel is
// open waits until shortly after the last panel closes.
class CameraFocusManager : public ComponentOf<CameraFocusManager> {
 public:
  Ref<CameraController> Controller;
  float StartfollowSpeed = 0.0f;
  bool CanFocus = false;
  std::function<void()> SavedTempFocus;
  std::function<void()> OnFocus;
  float AfterPanelDelay = 0.2f;
  bool isPlugedOut = false;

  static CameraFocusManager* Instance();

  static void SetTemporaryFocus(Transform* Target, std::function<void()> OnFocus, bool plugOut = true,
                                float FocusDuration = 2.0f, float AfterPanelDelay = 0.2f,
                                const glm::vec3& tempOffset = glm::vec3(0.0f), float Customspeed = 2.5f);
  static void SetTemporaryFocus(const glm::vec3& Target, std::function<void()> OnFocus, bool plugOut = true,
                                float FocusDuration = 2.0f, float AfterPanelDelay = 0.2f,
                                const glm::vec3& tempOffset = glm::vec3(0.0f), float Customspeed = 2.5f);
  // A temporary focus runs, or waits for the panels to close.
  static bool Busy();
  // Ends a temporary focus now.
  static void DisableTempFocus();
  // The main target must be a component (the player controller).
  static void SetMainFocus(ICameraTarget* target);

  void Awake() override;
  void Start() override;
  void Update() override;

  void EndFocus();
  void RunSavedFocus();

  static void DeclareMethods(MethodTable& m) {
    m.Add<&CameraFocusManager::EndFocus>("EndFocus");
    m.Add<&CameraFocusManager::RunSavedFocus>("RunSavedFocus");
  }

 private:
  ICameraTarget* mainTarget() const;
  void Focus(std::function<glm::vec3()> lookPoint, std::function<void()> repeat, std::function<void()> onFocus,
             bool plugOut, float focusDuration, float afterPanelDelay, float customSpeed);
  void OnPanelShown() { CanFocus = false; }
  void OnMainAnnounced(ICameraTarget* target) { SetMainFocus(target); }
  void OnPanelsHidden();
  // Forgets a request whose target is gone, leaving the player's input plugged.
  void DropFocus();

  static inline SingleInstance<CameraFocusManager> instance_;
  Ref<Component> mainTarget_;
};

}  // namespace clinic
