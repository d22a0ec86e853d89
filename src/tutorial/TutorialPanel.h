#pragma once

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// The on-screen card of the running tutorial step: its icon, its text and a progress bar
// with "current/required". The card opens ("TutPanel_Open", queued behind what plays),
// pulses on progress ("TutPanel_Progress") and closes at the step's end
// ("TutPanel_Complete", whose keys hide the card). Steps without a card leave it as it
// was. Tapping the card (OnClick, bound to a Button on the card) sends the camera to the
// step.
class TutorialPanel : public ComponentOf<TutorialPanel> {
 public:
  // Authored.
  Ref<GameObject> content;                 // the card, with its clip player
  std::vector<Ref<Image>> stepIcon;        // every one shows the step's icon
  Ref<Image> fillBar;                      // filled to current / required
  std::vector<Ref<Text>> description_txt;  // at least as many as stepIcon
  Ref<Text> fillBar_txt;                   // "current/required"

  Runtime<Ref<Animation>> anim;
  Runtime<bool> isActive = false;

  void OnClick();

  void Awake() override;
  void Start() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&TutorialPanel::OnClick>("OnClick"); }

 private:
  void Subscribe();
  void OnStepStart();
  void OnTutorialProgress();
  void OnStepEnd();
  void UpdateProgress();

  Runtime<bool> subscribed_ = false;
};

}  // namespace clinic
