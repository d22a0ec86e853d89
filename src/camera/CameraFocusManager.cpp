/*
 * Switches the camera rig between the main target and timed focuses by swapping the controller's
 * PosFunc and follow speed. A request goes through SetTemporaryFocus to Focus, which either
 * applies it and schedules EndFocus, or, while a panel is open, stores it in SavedTempFocus to be
 * replayed after the panels hide. Update calls OnFocus once the rig has come near the new look
 * point, and EndFocus puts the main target, speed and input back.
 */
#include "camera/CameraFocusManager.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "core/GameUIPanelsManager.h"

namespace clinic {

CameraFocusManager* CameraFocusManager::Instance() { return instance_.get(); }

void CameraFocusManager::Awake() {
  // A second manager stops here, before it listens to events or touches a controller.
  if (!instance_.Claim(*this, SingleInstance<CameraFocusManager>::Second::kDestroy)) return;
  Listen(ICameraTarget::MainAnnounced(), &CameraFocusManager::OnMainAnnounced);
  Controller = Ref<CameraController>(GetComponent<CameraController>());
  // The authored speed is the baseline that Focus scales and EndFocus restores.
  if (CameraController* c = Controller.get()) StartfollowSpeed = c->FollowSpeed;
}

void CameraFocusManager::Start() {
  CanFocus = true;
  Listen(GameUIPanelsManager::OnAnyPanelShow, &CameraFocusManager::OnPanelShown);
  Listen(GameUIPanelsManager::OnAllPanelsHide, &CameraFocusManager::OnPanelsHidden);
}

void CameraFocusManager::OnPanelsHidden() {
  CanFocus = true;
  if (SavedTempFocus) Invoke("RunSavedFocus", AfterPanelDelay);
}

void CameraFocusManager::RunSavedFocus() {
  if (!SavedTempFocus) return;
  // Works on a copy, because the request ends up in Focus or DropFocus, which overwrite
  // SavedTempFocus; called in place, the function would be destroyed while it runs.
  auto request = SavedTempFocus;
  request();
}

ICameraTarget* CameraFocusManager::mainTarget() const { return dynamic_cast<ICameraTarget*>(mainTarget_.get()); }

void CameraFocusManager::SetMainFocus(ICameraTarget* target) {
  CameraFocusManager* m = Instance();
  if (!m || !target) return;
  m->mainTarget_ = Ref<Component>(dynamic_cast<Component*>(target));
  // The offset is taken from where the rig stands now, so a new main target doesn't make the
  // camera jump.
  if (CameraController* c = m->Controller.get()) c->SetPositionFunc(target->CamlookPos(), true);
}

void CameraFocusManager::Focus(std::function<glm::vec3()> lookPoint, std::function<void()> repeat,
                               std::function<void()> onFocus, bool plugOut, float focusDuration, float afterPanelDelay,
                               float customSpeed) {
  // Only the latest request is kept while a panel is open; an earlier one is overwritten along
  // with its callback.
  if (!CanFocus) {
    AfterPanelDelay = afterPanelDelay;
    SavedTempFocus = std::move(repeat);
    return;
  }
  SavedTempFocus = nullptr;
  CameraController* c = Controller.get();
  // FollowSpeed is a smoothing time, so a larger factor moves the camera more slowly: 0.12 * 2.5
  // gives 0.3 seconds. Scaling from the baseline keeps successive focuses from multiplying up.
  if (c) c->FollowSpeed = StartfollowSpeed * customSpeed;
  // A focus that keeps the player's input, taking over from one that unplugged it, gives
  // the input back at once rather than at its end.
  if (ICameraTarget* t = mainTarget(); t && (plugOut || isPlugedOut)) t->Plug(!plugOut);
  isPlugedOut = plugOut;
  if (c) c->PosFunc = std::move(lookPoint);
  OnFocus = std::move(onFocus);
  // A focus that replaces a running one gets its full duration, since the old end timer is dropped
  // first.
  CancelInvoke("EndFocus");
  Invoke("EndFocus", focusDuration);
}

void CameraFocusManager::SetTemporaryFocus(Transform* Target, std::function<void()> onFocus, bool plugOut,
                                           float FocusDuration, float afterPanelDelay, const glm::vec3& tempOffset,
                                           float Customspeed) {
  CameraFocusManager* m = Instance();
  // With no manager to move the camera, the callback runs at once, so that whatever waits on it
  // can go on.
  if (!m) {
    if (onFocus) onFocus();
    return;
  }
  // A node that is gone (a request replayed after a panel, whose target was destroyed
  // meanwhile) has nothing to look at: the request is dropped rather than sending the
  // camera to the world origin with the player held still.
  if (!Target || Target->gameObject().destroying()) {
    m->DropFocus();
    return;
  }
  Ref<Transform> node(Target);
  // Followed while it moves; should it go, the camera stays where the node was last.
  auto look = [node, tempOffset, last = Target ? Target->position() : glm::vec3(0.0f)]() mutable {
    if (Transform* t = node.get()) last = t->position();
    return last + tempOffset;
  };
  // Holds its own copy of onFocus, taken before the original is moved into Focus below. The node
  // is checked again at replay, as it may have been destroyed while the panel was open.
  auto repeat = [node, onFocus, plugOut, FocusDuration] {
    Transform* t = node.get();
    if (!t) {
      if (CameraFocusManager* live = Instance()) live->DropFocus();
      return;
    }
    SetTemporaryFocus(t, onFocus, plugOut, FocusDuration);
  };
  m->Focus(std::move(look), std::move(repeat), std::move(onFocus), plugOut, FocusDuration, afterPanelDelay,
           Customspeed);
}

void CameraFocusManager::SetTemporaryFocus(const glm::vec3& Target, std::function<void()> onFocus, bool plugOut,
                                           float FocusDuration, float afterPanelDelay, const glm::vec3& tempOffset,
                                           float Customspeed) {
  CameraFocusManager* m = Instance();
  if (!m) {
    if (onFocus) onFocus();
    return;
  }
  auto look = [point = Target + tempOffset] { return point; };
  auto repeat = [Target, onFocus, plugOut, FocusDuration] { SetTemporaryFocus(Target, onFocus, plugOut, FocusDuration); };
  m->Focus(std::move(look), std::move(repeat), std::move(onFocus), plugOut, FocusDuration, afterPanelDelay,
           Customspeed);
}

void CameraFocusManager::DropFocus() {
  SavedTempFocus = nullptr;
  // No focus is running to give the input back at its end: give it back now.
  if (isPlugedOut && !IsInvoking("EndFocus")) {
    isPlugedOut = false;
    if (ICameraTarget* t = mainTarget()) t->Plug(true);
  }
}

void CameraFocusManager::EndFocus() {
  CameraController* c = Controller.get();
  ICameraTarget* t = mainTarget();
  if (c) {
    c->FollowSpeed = StartfollowSpeed;
    // Sets PosFunc directly and leaves StartOffset alone, so the rig returns to the same offset
    // from the main target that it had before the focus.
    if (t) c->PosFunc = t->CamlookPos();
  }
  if (isPlugedOut && t) t->Plug(true);
}

bool CameraFocusManager::Busy() {
  CameraFocusManager* m = Instance();
  // A callback that hasn't fired yet counts as busy too, even after the focus time is up.
  return m && (m->IsInvoking("EndFocus") || m->SavedTempFocus || m->OnFocus);
}

void CameraFocusManager::DisableTempFocus() {
  CameraFocusManager* m = Instance();
  if (!m) return;
  // Cancelled first, or the pending timer would run EndFocus a second time.
  m->CancelInvoke("EndFocus");
  m->EndFocus();
}

void CameraFocusManager::Update() {
  if (!OnFocus) return;
  CameraController* c = Controller.get();
  // The distance is squared and horizontal, so 20 means within about 4.5 units of the resting
  // place.
  if (c && c->distanceFromTarget() < 20.0f) {
    // Taken out and cleared before the call, so a callback that starts another focus can set a new
    // OnFocus without losing it.
    auto callback = std::move(OnFocus);
    OnFocus = nullptr;
    callback();
  }
}

}  // namespace clinic
