#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Scene.h"
#include "platform/base/Statics.h"

namespace clinic::test {

// The callbacks of one test in the order they arrived, as "<who>.<what>" lines. The
// fixture points every probe at its own log.
class CallLog {
 public:
  static CallLog* Current() { return current_; }
  static void SetCurrent(CallLog* log) { current_ = log; }

  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  const std::vector<std::string>& entries() const { return entries_; }

  // Everything recorded since the last Take (or Clear), then forgets it.
  std::vector<std::string> Take() { return std::exchange(entries_, {}); }

  // Everything since the last Take but the lines containing `part`, then forgets it all.
  std::vector<std::string> TakeExcept(std::string_view part) {
    std::vector<std::string> out;
    for (auto& e : entries_) {
      if (e.find(part) == std::string::npos) out.push_back(std::move(e));
    }
    entries_.clear();
    return out;
  }

  // The lines of one probe ("A" gives "A.Awake", "A.Update", ...).
  std::vector<std::string> Of(std::string_view who) const {
    std::vector<std::string> out;
    const std::string prefix = std::string(who) + ".";
    for (const auto& e : entries_) {
      if (e.starts_with(prefix)) out.push_back(e);
    }
    return out;
  }

  // The lines containing `part` (".Start" gives every Start).
  std::vector<std::string> Matching(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      if (e.find(part) != std::string::npos) out.push_back(e);
    }
    return out;
  }

  // Position of the first line equal to `entry`, or -1.
  int IndexOf(std::string_view entry) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == entry) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  static inline CallLog* current_ = nullptr;
  std::vector<std::string> entries_;
};

inline void Log(std::string entry) {
  if (CallLog* log = CallLog::Current()) log->Add(std::move(entry));
}

// A component that writes every hook it receives into the current log as "<who>.<Hook>",
// where who is its label or else its object's name. Tests hang behaviour on the hooks.
class Probe : public ComponentOf<Probe> {
 public:
  using Hook = std::function<void(Probe&)>;

  // How often each hook ran on this very component; a copy starts from zero.
  struct Counts {
    int awake = 0, enable = 0, start = 0, fixedUpdate = 0, update = 0, lateUpdate = 0, disable = 0, destroy = 0,
        ping = 0;
    Counts() = default;
    Counts(const Counts&) {}
    Counts& operator=(const Counts&) { return *this; }
  };

  // The label the next Probe takes (AddComponent awakens at once, before a field could be set).
  static inline std::string nextLabel;

  Probe() : label(std::exchange(nextLabel, {})) {}
  Probe(const Probe&) = default;

  std::string label;
  bool logFrames = true;  // also record FixedUpdate, Update and LateUpdate
  Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
  Counts counts;

  std::string Who() const { return label.empty() ? gameObject().name() : label; }

  void Awake() override { Hit("Awake", counts.awake, onAwake); }
  void OnEnable() override { Hit("OnEnable", counts.enable, onEnable); }
  void Start() override { Hit("Start", counts.start, onStart); }
  void FixedUpdate() override { Tick("FixedUpdate", counts.fixedUpdate, onFixedUpdate); }
  void Update() override { Tick("Update", counts.update, onUpdate); }
  void LateUpdate() override { Tick("LateUpdate", counts.lateUpdate, onLateUpdate); }
  void OnDisable() override { Hit("OnDisable", counts.disable, onDisable); }
  void OnDestroy() override { Hit("OnDestroy", counts.destroy, onDestroy); }
  void OnApplicationPause(bool paused) override { Log(Who() + (paused ? ".Pause(true)" : ".Pause(false)")); }
  void OnApplicationFocus(bool focused) override { Log(Who() + (focused ? ".Focus(true)" : ".Focus(false)")); }
  void OnApplicationQuit() override { Log(Who() + ".Quit"); }

  void Ping() {
    ++counts.ping;
    Log(Who() + ".Ping");
  }
  static void DeclareMethods(MethodTable& m) { m.Add<&Probe::Ping>("Ping"); }

 private:
  void Hit(const char* what, int& counter, const Hook& hook) {
    ++counter;
    Log(Who() + "." + what);
    if (hook) hook(*this);
  }
  void Tick(const char* what, int& counter, const Hook& hook) {
    ++counter;
    if (logFrames) Log(Who() + "." + what);
    if (hook) hook(*this);
  }
};

// A fresh engine per test, with the process statics reset around it.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    CallLog::SetCurrent(&log);
    engine_ = std::make_unique<Engine>();
  }

  void TearDown() override {
    engine_.reset();
    AssetRegistry::Instance().Clear();
    CallLog::SetCurrent(nullptr);
    Probe::nextLabel.clear();
    Statics::ResetAll();
  }

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrame);
  }

  GameObject& Create(std::string name, GameObject* parent = nullptr) {
    return scene().CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  }

  Probe& AddProbe(GameObject& object, std::string label = {}) {
    Probe::nextLabel = std::move(label);
    return object.AddComponent<Probe>();
  }

  CallLog log;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace clinic::test
