#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"
#include "platform/time/DateTime.h"
#include "platform/base/Event.h"

namespace clinic {

// One per scene: sets the frame rate, works out which world is played and the key prefix
// of that world, counts launches, and raises the save event whenever the app is paused,
// loses focus or quits. Its state is process-wide.
class LevelLoad : public ComponentOf<LevelLoad> {
 public:
  static constexpr const char* LevelKey = "Level_";
  static constexpr const char* QuitTimeKey = "QuitTime_";
  static constexpr const char* AppOpensCountKey = "AppOpensCount";
  static constexpr const char* FirstOpenDateKey = "firstOpen_date";
  static constexpr int StartScene = 2;  // build index of the first playable world

  static inline SingleInstance<LevelLoad> instance;
  static inline int CurrentSceneIndex = StartScene;
  static inline std::string WorldKey = "World_1";
  // The save event: listeners write their entries when it is raised.
  static inline Event<> OnSaveData;
  static inline Event<> OnSceneChange_Before;
  static inline Event<> OnSceneChange_After;

  static int CurrentLevel() { return CurrentSceneIndex - 1; }
  static std::string WorldName(int levelNum) { return "World_" + std::to_string(levelNum); }
  static int AppOpensCount();
  static void SetAppOpensCount(int count);
  // The first launch's local date-time; stored now when it is absent or unreadable.
  static DateTime firstOpen_date();
  // Switching worlds at run time is not offered: this does nothing.
  static void LoadLevel(int index);

  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Saves, drops the save listeners, loads scene `index` and announces it. Nothing in the
  // game starts it.
  Routine LoadScene(int index);

  static void ResetStatics();

 private:
  static int SavedScene();
  static void CallSave(bool clear);
  static void EnsureFirstOpenDate();
};

}  // namespace clinic
