/*
 * Each late update shows or hides the hint by comparing the tutorial's current step with the
 * lesson in `step`.
 */
#include "content/ShopReopenHint.h"

#include "tutorial/ITutorialTarget.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShoppingPanel.h"

namespace clinic::content {

void ShopReopenHint::LateUpdate() {
  GameObject* mark = hint.get();
  if (!mark) return;
  const TutorialManager* manager = TutorialManager::Instance.get();
  const ShoppingPanel* shop = ShoppingPanel::Instance.get();
  const auto* lesson = dynamic_cast<const ITutorialTarget*>(step.get());
  // The `lesson` test keeps a failed cast, which gives null, from matching a null current step.
  const bool current = manager && manager->isActiveAndEnabled() && lesson && manager->CurrentStep() == lesson;
  const bool show = current && shop && !shop->IsActive();
  if (mark->activeSelf() != show) mark->SetActive(show);
}

}  // namespace clinic::content
