/*
 * Reacts to a change of either watched value by hiding the shop, focusing the camera on this node
 * and queueing the shop's return. Changed starts it all; PlayEffect and ReopenShop run later, by
 * name, through Invoke.
 */
#include "ui/UpgradeEffect.h"

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "ui/ShoppingPanel.h"

namespace clinic {

void UpgradeEffect::Start() {
  if (targetValue_I) Listen(targetValue_I->ValueChangeEvent, [this](int) { Changed(); });
  if (targetValue_F) Listen(targetValue_F->ValueChangeEvent, [this](float) { Changed(); });
}

void UpgradeEffect::Changed() {
  ShoppingPanel* shop = ShoppingPanel::Instance.get();
  // Keeps an earlier yes: a second change during the focus finds the shop already hidden by the
  // first.
  reopen_ = reopen_ || (shop && shop->IsActive());
  ShoppingPanel::HidePanel();
  Ref<UpgradeEffect> self(this);
  CameraFocusManager::SetTemporaryFocus(
      &transform(), [self] { if (UpgradeEffect* e = self.get()) e->Invoke("PlayEffect", kEffectDelay); }, true,
                                        kFocusSeconds, 0.2f, glm::vec3(0.0f), 2.5f);
  if (CameraController* camera = CameraController::Instance.get()) camera->SetZoomAmount(0.5f, kFocusSeconds);
  // Restarts the wait, so changes at 0 s and 1.5 s reopen the shop once, at 3.5 s.
  CancelInvoke("ReopenShop");
  Invoke("ReopenShop", kFocusSeconds);
}

void UpgradeEffect::PlayEffect() {
  if (ParticleSystem* p = ps.get()) p->Play();
}

void UpgradeEffect::ReopenShop() {
  if (!reopen_) return;
  reopen_ = false;
  ShoppingPanel::ShowPanel();
}

}  // namespace clinic
