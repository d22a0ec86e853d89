#pragma once

#include "camera/CinematicManager.h"
#include "camera/DragTutorial.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// On the first launch plays the intro cinematic, then hands over to the game camera and
// shows the drag prompt; later launches show the prompt at once. Once the cinematic has
// shown its first line, a tap (the pointer going down and up) skips the rest of it.
class IntroManager : public ComponentOf<IntroManager> {
 public:
  static constexpr const char* CinematicKey = "SeenIntro";  // absent or 1: still to play

  Ref<DragTutorial> dragTut;
  Ref<GameObject> GameCam;
  Ref<GameObject> CinematicCam;
  Ref<CinematicManager> manager;

  static bool hasIntro();
  static void SetHasIntro(bool value);

  void Awake() override;
  void Update() override;

 private:
  Runtime<bool> tapping_ = false;  // the pointer went down while the cinematic could be skipped
  void OnCinematicEnd();
  Routine HandOver();
};

}  // namespace clinic
