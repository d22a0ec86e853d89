/*
 * Awake chooses between the cinematic and the drag prompt by a stored flag and sets the two
 * cameras to match. The cinematic's finish, natural or skipped, arrives in OnCinematicEnd, which
 * starts the HandOver routine. That routine clears the flag near its end, so an intro broken off
 * earlier leaves it set.
 */
#include "camera/IntroManager.h"

#include "camera/ScreenCover.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace clinic {

bool IntroManager::hasIntro() { return Prefs::GetInt(CinematicKey, 1) == 1; }
void IntroManager::SetHasIntro(bool value) { Prefs::SetInt(CinematicKey, value ? 1 : 0); }

void IntroManager::Awake() {
  const bool play = hasIntro();
  if (play) {
    if (CinematicManager* m = manager.get()) {
      // Held through a Ref, so a finish arriving after this component is gone does nothing.
      m->Activate([self = Ref<IntroManager>(this)] {
        if (IntroManager* intro = self.get()) intro->OnCinematicEnd();
      });
    }
  } else {
    if (DragTutorial* d = dragTut.get()) d->StartTutorial();
    if (CinematicManager* m = manager.get()) m->Deactive();
  }
  // Activate may already have finished if there are no steps, but HandOver touches the cameras
  // only after its first wait, so its change still comes last.
  if (GameObject* g = GameCam.get()) g->SetActive(!play);
  if (GameObject* c = CinematicCam.get()) c->SetActive(play);
}

void IntroManager::Update() {
  CinematicManager* m = manager.get();
  if (!m || !m->playing()) {
    tapping_ = false;
    return;
  }
  // A press that began before the first line does not count when it is lifted after it.
  if (Input::GetPointerDown()) tapping_ = m->CanSkip();
  if (tapping_ && Input::GetPointerUp()) {
    tapping_ = false;
    m->Skip();
  }
}

void IntroManager::OnCinematicEnd() { StartRoutine(HandOver()); }

Routine IntroManager::HandOver() {
  if (ScreenCover* cover = ScreenCover::Instance.get()) cover->CoverUp();
  co_await WaitSeconds{0.44f};
  // The 0.44 s wait gives the cover time to rise before the cameras change behind it.
  if (GameObject* g = GameCam.get()) g->SetActive(true);
  if (GameObject* c = CinematicCam.get()) c->SetActive(false);
  if (CinematicManager* m = manager.get()) m->Deactive();
  if (ScreenCover* cover = ScreenCover::Instance.get()) cover->CoverDown();
  co_await WaitSeconds{0.44f};
  SetHasIntro(false);
  if (DragTutorial* d = dragTut.get()) d->StartTutorial();
  co_await NextFrame{};
}

}  // namespace clinic
