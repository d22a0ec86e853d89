#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/LevelLoad.h"
#include "core/ObjectPool.h"
#include "core/PooledMonobehaviour.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/time/DateTime.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/ContentError.h"
#include "platform/base/Event.h"
#include "platform/time/LocalClock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"
#include "platform/time/Time.h"

namespace clinic::test {

// Every raise of an event, with its arguments, while the recorder lives. The event must
// outlive the recorder.
template <class... Args>
class Recorder {
 public:
  explicit Recorder(Event<Args...>& event)
      : event_(event), token_(event.Add([this](Args... args) { calls.emplace_back(args...); })) {}
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder() { event_.Remove(token_); }

  size_t count() const { return calls.size(); }
  void clear() { calls.clear(); }

  std::vector<std::tuple<Args...>> calls;

 private:
  Event<Args...>& event_;
  typename Event<Args...>::Token token_;
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Rotations compare up to sign (q and -q are the same turn).
inline void ExpectNear(const glm::quat& actual, const glm::quat& expected, const std::string& what = {}) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f) << what;
}

// A freshly started game for each test: process-wide state reset, no shared assets, an
// empty in-memory preference store, a fixed local clock and a running engine with an empty
// scene.
class CoreFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr DateTime kLaunchTime{2024, 5, 6, 7, 8, 9};

  void SetUp() override {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    store_ = PreferenceStore::InMemory();
    Prefs::SetStore(store_.get());
    LocalClock::SetFixed(kLaunchTime);
  }

  void TearDown() override {
    // The scene goes first: its components unsubscribe from shared assets when destroyed.
    engine.scene().Clear();
    AssetRegistry::Instance().Clear();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }

  // The app is closed and started again: the scene and the process-wide state of the
  // scene lifecycle, the pools and the clock are gone; the shared assets (as the content
  // registers them again) and the player's store remain.
  void RestartProcess(const DateTime& now) {
    engine.scene().Clear();
    LevelLoad::ResetStatics();
    ObjectPool::ResetStatics();
    Time::ResetStatics();
    LocalClock::SetFixed(now);
  }

  // Builds scene content so that authored fields are set before anything awakens.
  template <class F>
  void Build(F&& build) {
    engine.scene().BeginBuild();
    std::forward<F>(build)(engine.scene());
    engine.scene().EndBuild();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Frames of 1/60 s until `seconds` of game time have passed.
  void RunFor(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

  // An authored object and what it must make the game say about itself (nothing when it is
  // authored right).
  struct ContentMistake {
    const char* what;
    std::function<void()> author;
    std::vector<std::string> said;
  };
  // Authors each case in an empty scene and plays 30 frames: exactly `said` is reported,
  // once, not once a frame.
  void ExpectEachSaidOnce(const std::vector<ContentMistake>& cases) {
    for (const ContentMistake& k : cases) {
      SCOPED_TRACE(k.what);
      engine.scene().Clear();
      ContentError::Capture errors;
      k.author();
      Frames(30);
      EXPECT_EQ(errors.messages(), k.said);
    }
  }

  // A scene object at a world position, under `parent` when given.
  GameObject& Node(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                   GameObject* parent = nullptr) {
    GameObject& node = engine.scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    node.transform().SetPosition(position);
    return node;
  }

  template <class T>
  T& AddAsset(std::string name) {
    return AssetRegistry::Instance().Add<T>(std::move(name));
  }

  PreferenceStore& store() { return *store_; }

  Engine engine;

 private:
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace clinic::test
