/*
 * Keeps the process-wide scene index, world key prefix and save event in step with the preference
 * store. Awake derives the index and prefix from the stored level, and the app callbacks raise the
 * save event on losing focus, pausing or quitting. LoadScene saves and announces the change before
 * it switches the index.
 */
#include "core/LevelLoad.h"

#include <algorithm>
#include <climits>

#include "platform/scene/Engine.h"
#include "platform/time/LocalClock.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"
#include "platform/time/Time.h"

namespace clinic {

static const bool kLevelLoadReset = Statics::Register(&LevelLoad::ResetStatics);

void LevelLoad::ResetStatics() {
  instance.Reset();
  CurrentSceneIndex = StartScene;
  WorldKey = "World_1";
  OnSaveData.Clear();
  OnSceneChange_Before.Clear();
  OnSceneChange_After.Clear();
}

// A missing or too low stored level becomes StartScene, so the level derived in Awake is at least
// 1: scene 2 gives level 1 and "World_1".
int LevelLoad::SavedScene() { return std::max(Prefs::GetInt(LevelKey, StartScene), StartScene); }

int LevelLoad::AppOpensCount() { return Prefs::GetInt(AppOpensCountKey, 0); }
void LevelLoad::SetAppOpensCount(int count) { Prefs::SetInt(AppOpensCountKey, count); }

void LevelLoad::EnsureFirstOpenDate() {
  if (!LocalClock::Parse(Prefs::GetString(FirstOpenDateKey))) {
    Prefs::SetString(FirstOpenDateKey, LocalClock::Format(LocalClock::Now()));
  }
}

DateTime LevelLoad::firstOpen_date() {
  EnsureFirstOpenDate();
  return LocalClock::Parse(Prefs::GetString(FirstOpenDateKey)).value_or(LocalClock::Now());
}

void LevelLoad::LoadLevel(int) {}

void LevelLoad::Awake() {
  Time::SetTargetFrameRate(60);
  instance.Claim(*this);
  CurrentSceneIndex = SavedScene();
  WorldKey = WorldName(CurrentLevel());
  const int opens = AppOpensCount();
  // The count stays at INT_MAX once there, since adding one would overflow.
  SetAppOpensCount(opens < INT_MAX ? opens + 1 : opens);
  EnsureFirstOpenDate();
}

void LevelLoad::CallSave(bool clear) {
  OnSaveData.Invoke();
  if (clear) OnSaveData.Clear();
}

void LevelLoad::OnApplicationFocus(bool focused) {
  if (!focused) CallSave(false);
}

void LevelLoad::OnApplicationPause(bool paused) {
  if (paused) CallSave(false);
}

void LevelLoad::OnApplicationQuit() {
  CallSave(false);
  Prefs::SetString(QuitTimeKey, LocalClock::Format(LocalClock::Now()));
}

Routine LevelLoad::LoadScene(int index) {
  co_await WaitSeconds{0.35f};
  // Must come before WorldKey changes, or a listener that builds its keys from it would write the
  // old world's state under the new world's prefix.
  CallSave(true);
  OnSceneChange_Before.Invoke();
  OnSceneChange_Before.Clear();
  CurrentSceneIndex = index;
  WorldKey = WorldName(CurrentLevel());
  Prefs::SetInt(LevelKey, CurrentSceneIndex);
  auto load = Engine::Current().LoadSceneAsync(index);
  // Named first: GCC 12 frees a capturing lambda twice when it is made inside the awaited
  // expression.
  WaitUntil loaded{[load] { return load->isDone(); }};
  co_await loaded;
  co_await EndOfFrame{};
  OnSceneChange_After.Invoke();
}

}  // namespace clinic
