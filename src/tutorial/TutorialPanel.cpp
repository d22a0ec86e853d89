/*
 * Mirrors the manager's running step on a card, driven by the manager's start, progress and end
 * events. Starting a step with a card fills in the icon and texts and sets isActive; progress and
 * end are ignored while that flag is down, so a step without a card triggers no clip. The values
 * are read from the manager at each event and are not kept here.
 */
#include "tutorial/TutorialPanel.h"

#include <string>

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Button.h"
#include "tutorial/TutorialManager.h"

namespace clinic {

void TutorialPanel::Awake() {
  GameObject* card = content.get();
  if (!card) {
    ContentError::Report(gameObject().name(), "a tutorial panel without its card (content)");
    return;
  }
  // Texts are paired with icons by index. A shorter list is reported but tolerated, as OnStepStart
  // checks the bound before each text.
  if (description_txt.size() < stepIcon.size()) {
    ContentError::Report(gameObject().name(), "a tutorial panel needs a description text for every icon");
  }
  anim = Ref<Animation>(card->GetComponent<Animation>());
  if (Button* button = card->GetComponent<Button>()) Listen(button->clicked, &TutorialPanel::OnClick);
  card->SetActive(false);
  Subscribe();
}

// A manager made after the panel is found at the panel's first frame.
void TutorialPanel::Start() { Subscribe(); }

// Called from both Awake and Start; subscribed_ keeps the second call from doubling every handler.
// With no manager by Start, the card stays hidden.
void TutorialPanel::Subscribe() {
  TutorialManager* manager = TutorialManager::Instance.get();
  if (subscribed_ || !manager) return;
  subscribed_ = true;
  Listen(manager->StepEndEvent, &TutorialPanel::OnStepEnd);
  Listen(manager->StepStartEvent, &TutorialPanel::OnStepStart);
  Listen(manager->StepProgressEvent, &TutorialPanel::OnTutorialProgress);
}

void TutorialPanel::OnClick() {
  if (TutorialManager* manager = TutorialManager::Instance.get()) manager->FocusOnTarget();
}

void TutorialPanel::OnStepStart() {
  TutorialManager* manager = TutorialManager::Instance.get();
  if (!manager || !manager->StepHasUI()) return;
  isActive = true;
  // The card was switched off in Awake, so it is activated before its clip is queued.
  if (GameObject* card = content.get()) card->SetActive(true);
  if (Animation* a = anim.get()) a->PlayQueued("TutPanel_Open");
  for (size_t i = 0; i < stepIcon.size(); ++i) {
    if (Image* icon = stepIcon[i].get()) icon->sprite = Ref<const Sprite>(manager->StepIcon());
    if (i < description_txt.size()) {
      if (Text* text = description_txt[i].get()) text->text = manager->StepDesc();
    }
  }
  UpdateProgress();
}

void TutorialPanel::UpdateProgress() {
  TutorialManager* manager = TutorialManager::Instance.get();
  if (!manager) return;
  const auto [current, required] = manager->GetCurrentStepProgress();
  if (Text* text = fillBar_txt.get()) text->text = std::to_string(current) + "/" + std::to_string(required);
  // A step that requires nothing shows an empty bar rather than a division by zero.
  if (Image* bar = fillBar.get()) {
    // The cast keeps the fraction: 3 of 4 fills 0.75, where integer division would give 0.
    bar->SetFillAmount(required != 0 ? static_cast<float>(current) / static_cast<float>(required) : 0.0f);
  }
}

void TutorialPanel::OnTutorialProgress() {
  if (!isActive) return;
  if (Animation* a = anim.get()) a->Play("TutPanel_Progress");
  UpdateProgress();
}

void TutorialPanel::OnStepEnd() {
  if (!isActive) return;
  isActive = false;
  if (Animation* a = anim.get()) a->Play("TutPanel_Complete");
}

}  // namespace clinic
