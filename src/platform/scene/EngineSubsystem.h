#pragma once

namespace clinic {

class Engine;

// Where each kind of subsystem runs its hooks, at each point of the frame Engine.cpp
// documents: the engine keeps its subsystems in this order, whichever content made them
// first. This is the one list of it; a new kind of subsystem gets its place here, one kind
// per place.
enum class SubsystemOrder : int {
  Input,            // frame start: fixes the frame's pointer and key state from its sources
  InputScript,      // scripted input, a source the Input pulls (no hooks of its own)
  InputReplay,      // a recorded session played back, a source likewise
  InterfaceEvents,  // frame start: presses and clicks, from the state the Input just fixed
  Physics,          // physics step: simulation, triggers, contacts
  Navigation,       // physics step: the crowd, after the bodies moved; bakes on scene built
  InputRecorder,    // frame end: writes down the input the frame saw
  Autoplay,         // frame end: the bot decides the next frame's input
  PlayReport,       // frame end: notes the places the player reached
  OverviewCamera,   // frame end: holds the game camera high over the whole clinic (a development view)
};

// A service the engine drives each frame (input, physics, navigation, drawing). The
// engine owns one of each kind, made on first use; its hooks run in SubsystemOrder, at the
// points of the frame Engine.cpp documents. Each kind names its place:
//   static constexpr SubsystemOrder kOrder = SubsystemOrder::Physics;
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
