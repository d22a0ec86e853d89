#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/store/Prefs.h"
#include "platform/time/Time.h"

namespace clinic {

Engine::Engine() : previous_(current_) { current_ = this; }

Engine::~Engine() {
  ForEachSubsystem([](EngineSubsystem& s) { s.OnSceneClearing(); });
  scene_.Clear(false);
  // Last first: a subsystem may hold on to one placed before it (the interface to the input).
  while (!subsystems_.empty()) subsystems_.pop_back();
  Prefs::Commit();
  current_ = previous_;
}

Engine& Engine::Current() {
  assert(current_ != nullptr);
  return *current_;
}

// The order of one frame. Everything the game does happens in one of these steps. Where
// a step runs the subsystems' hooks, they run in SubsystemOrder (EngineSubsystem.h).
//
//  1. The clock advances (frame time, unscaled time, frame count); subsystems' frame start
//     (input), then OnFrameStart.
//  2. Start for every component enabled since the last frame that has not started, by
//     start priority, then creation order (repeated while Starts enable more components).
//  3. The physics steps due this frame (0.02 s each, zero or more): FixedUpdate, routines
//     waiting for the physics step, the subsystems' physics step (simulation, triggers,
//     contacts, navigation), then OnPhysicsStep.
//  4. Update.
//  5. Delayed calls that are due.
//  6. Routines waiting for the next frame, for seconds, or for a condition.
//  7. LateUpdate (the camera follows here).
//  8. The subsystems' frame end (drawing), then OnDraw.
//  9. Routines waiting for the end of the frame.
// 10. Objects and components destroyed during the frame are freed.
// 11. The preference store commits the writes of this frame in one transaction.
// 12. A scene change requested during the frame takes place.
void Engine::Frame(double deltaSeconds) {
  Time::BeginFrame(deltaSeconds);
  ForEachSubsystem([](EngineSubsystem& s) { s.OnFrameStart(); });
  OnFrameStart.Invoke();
  scene_.RunStarts();
  Time::RunPhysicsSteps([this] {
    scene_.RunFixedUpdate();
    scene_.routines().Resume(RoutineScheduler::Phase::PhysicsStep);
    ForEachSubsystem([](EngineSubsystem& s) { s.OnPhysicsStep(); });
    OnPhysicsStep.Invoke();
  });
  scene_.RunUpdate();
  scene_.RunDelayedCalls();
  scene_.routines().Resume(RoutineScheduler::Phase::Frame);
  scene_.RunLateUpdate();
  ForEachSubsystem([](EngineSubsystem& s) { s.OnFrameEnd(); });
  OnDraw.Invoke();
  scene_.routines().Resume(RoutineScheduler::Phase::EndOfFrame);
  scene_.FlushDestroyed();
  Prefs::Commit();
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    LoadScene(index);
    if (pendingLoad_) pendingLoad_->done_ = true;
    pendingLoad_.reset();
  }
}

void Engine::AddSubsystem(SubsystemEntry entry) {
  const size_t at = FirstSubsystemAfter(entry.order);
  if (at > 0 && subsystems_[at - 1].order == entry.order) {
    std::fprintf(stderr, "engine: subsystems %s and %s share a place in SubsystemOrder\n",
                 typeid(*subsystems_[at - 1].instance).name(), typeid(*entry.instance).name());
    std::abort();
  }
  subsystems_.insert(subsystems_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

size_t Engine::FirstSubsystemAfter(SubsystemOrder order) const {
  const auto after = std::upper_bound(subsystems_.begin(), subsystems_.end(), order,
                                      [](SubsystemOrder o, const SubsystemEntry& e) { return o < e.order; });
  return static_cast<size_t>(after - subsystems_.begin());
}

std::vector<EngineSubsystem*> Engine::subsystems() const {
  std::vector<EngineSubsystem*> all;
  all.reserve(subsystems_.size());
  for (const SubsystemEntry& s : subsystems_) all.push_back(s.instance.get());
  return all;
}

void Engine::SendPause(bool paused) {
  scene_.SendApplicationPause(paused);
  Prefs::Commit();
}

void Engine::SendFocus(bool focused) {
  scene_.SendApplicationFocus(focused);
  Prefs::Commit();
}

void Engine::Quit() {
  if (quitting_) return;
  quitting_ = true;
  scene_.SendApplicationQuit();
  Prefs::Commit();
}

void Engine::SetSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }

int Engine::SceneIndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return false;
  ForEachSubsystem([](EngineSubsystem& s) { s.OnSceneClearing(); });
  scene_.Clear(true);
  activeScene_ = buildIndex;
  scene_.BeginBuild();
  if (scenes_[static_cast<size_t>(buildIndex)].build) scenes_[static_cast<size_t>(buildIndex)].build(scene_);
  scene_.EndBuild();
  ForEachSubsystem([](EngineSubsystem& s) { s.OnSceneBuilt(); });
  return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    op->done_ = true;  // nothing to load
    return op;
  }
  pendingScene_ = buildIndex;
  if (pendingLoad_) pendingLoad_->done_ = true;  // superseded
  pendingLoad_ = op;
  return op;
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  return activeScene_ >= 0 ? scenes_[static_cast<size_t>(activeScene_)].name : none;
}

}  // namespace clinic
