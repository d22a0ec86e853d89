#pragma once

namespace clinic {

class Engine;

// A service the engine drives each frame (input, physics, navigation, drawing). The
// engine owns one of each kind, made on first use; its hooks run in the order the
// subsystems were made, at the points of the frame Engine.cpp documents.
class EngineSubsystem {
 public:
  explicit EngineSubsystem(Engine& engine) : engine_(engine) {}
  EngineSubsystem(const EngineSubsystem&) = delete;
  EngineSubsystem& operator=(const EngineSubsystem&) = delete;
  virtual ~EngineSubsystem() = default;

  Engine& engine() const { return engine_; }

  virtual void OnFrameStart() {}    // after the clock advanced, before Start
  virtual void OnPhysicsStep() {}   // each physics step, after FixedUpdate
  virtual void OnFrameEnd() {}      // after LateUpdate, before end-of-frame routines
  virtual void OnSceneBuilt() {}    // a scene was built and awakened
  virtual void OnSceneClearing() {} // the scene's objects are about to go

 private:
  Engine& engine_;
};

}  // namespace clinic
