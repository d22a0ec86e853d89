#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AsyncOperation.h"
#include "platform/scene/EngineSubsystem.h"
#include "platform/base/Event.h"
#include "platform/scene/Scene.h"

namespace clinic {

// The running game: the live scene, the scene list, and the frame loop. One engine is
// current at a time (the app's, or a test's).
class Engine {
 public:
  // A scene of the build: its name and the function that builds its objects.
  struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
  };

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();  // destroys the scene, then commits the preference store

  static Engine& Current();
  static Engine* CurrentOrNull() { return current_; }

  Scene& scene() { return scene_; }

  // One frame of `deltaSeconds` of real time, in the order written in Engine.cpp.
  void Frame(double deltaSeconds);

  // App lifecycle: sent to every enabled component, then the preference store commits.
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void Quit();
  bool quitting() const { return quitting_; }

  // Scenes by build index.
  void SetSceneList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& sceneList() const { return scenes_; }
  int SceneIndexOf(std::string_view name) const;  // -1 if not listed
  // Replaces the current scene at once: everything but persistent objects is destroyed,
  // then the new scene is built and awakened. Unknown indices change nothing (false).
  bool LoadScene(int buildIndex);
  // The same at the end of the current frame; the operation reports when it is done.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;

  // The engine's subsystem of type T, made on first use (T takes the Engine& in its
  // constructor) and placed by T::kOrder, so its hooks run in SubsystemOrder however late
  // it was made. Subsystems outlive the objects of the scene.
  template <class T>
  T& Subsystem() {
    if (T* found = FindSubsystem<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    AddSubsystem(SubsystemEntry{KeyOf<T>(), T::kOrder, std::move(made)});
    return ref;
  }
  // (A pointer compare per subsystem: no type names are compared.)
  template <class T>
  T* FindSubsystem() const {
    const void* key = KeyOf<T>();
    for (auto& s : subsystems_) {
      if (s.key == key) return static_cast<T*>(s.instance.get());
    }
    return nullptr;
  }

  // The subsystems made so far, in the order their hooks run.
  std::vector<EngineSubsystem*> subsystems() const;

  // Hooks for code the engine calls at fixed points of each frame (tests, tools).
  Event<> OnFrameStart;   // after the clock advanced, before Start
  Event<> OnPhysicsStep;  // once a physics step, after FixedUpdate
  Event<> OnDraw;         // after LateUpdate

 private:
  // One address per subsystem type, the same in every file of the program.
  template <class T>
  struct SubsystemKey {
    static constexpr char id = 0;
  };
  template <class T>
  static const void* KeyOf() {
    return &SubsystemKey<T>::id;
  }
  struct SubsystemEntry {
    const void* key;
    SubsystemOrder order;
    std::unique_ptr<EngineSubsystem> instance;
  };
  void AddSubsystem(SubsystemEntry entry);
  size_t FirstSubsystemAfter(SubsystemOrder order) const;
  // In SubsystemOrder. A subsystem made during a hook joins at its place: it runs in this
  // pass when its place is still to come, and from the next pass otherwise.
  template <class Fn>
  void ForEachSubsystem(Fn fn) {
    for (size_t i = 0; i < subsystems_.size();) {
      const SubsystemOrder order = subsystems_[i].order;
      fn(*subsystems_[i].instance);
      i = FirstSubsystemAfter(order);
    }
  }

  static inline Engine* current_ = nullptr;
  Engine* previous_;
  Scene scene_;
  std::vector<SubsystemEntry> subsystems_;  // in SubsystemOrder; cleared only after the scene is empty
  std::vector<SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::shared_ptr<AsyncOperation> pendingLoad_;
  bool quitting_ = false;
};

}  // namespace clinic
