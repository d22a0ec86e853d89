#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/EngineSubsystem.h"

namespace clinic::test {
namespace {

// The engine's subsystems by kind, in the order their hooks run.
std::vector<std::string> Kinds(const Engine& engine) {
  std::vector<std::string> kinds;
  for (EngineSubsystem* s : engine.subsystems()) {
    if (dynamic_cast<InputScript*>(s)) {
      kinds.push_back("InputScript");
    } else if (dynamic_cast<Input*>(s)) {
      kinds.push_back("Input");
    } else if (dynamic_cast<EventSystem*>(s)) {
      kinds.push_back("EventSystem");
    } else if (dynamic_cast<PhysicsWorld*>(s)) {
      kinds.push_back("PhysicsWorld");
    } else if (dynamic_cast<NavMeshWorld*>(s)) {
      kinds.push_back("NavMeshWorld");
    } else {
      kinds.push_back("other");
    }
  }
  return kinds;
}

using SubsystemOrderTest = EngineFixture;

// A scene's content makes the subsystems as it is built: a canvas the interface events, a
// floor the navigation, a zone the physics. Built in opposite orders, the two scenes must
// still run the hooks in the one documented order.
TEST_F(SubsystemOrderTest, ScenesThatTouchTheSubsystemsInOppositeOrdersRunTheSameHookOrder) {
  const std::vector<std::function<void(Engine&)>> touches = {
      [](Engine& e) { e.scene().CreateObject("Hud").AddComponent<Canvas>(); },
      [](Engine& e) { e.scene().CreateObject("Floor").AddComponent<NavMeshSource>(); },
      [](Engine& e) { e.scene().CreateObject("Zone").AddComponent<BoxCollider>().isTrigger = true; },
      [](Engine& e) { e.Subsystem<InputScript>(); },
  };
  const std::vector<std::string> documented = {"Input", "InputScript", "EventSystem", "PhysicsWorld",
                                               "NavMeshWorld"};

  for (auto touch = touches.begin(); touch != touches.end(); ++touch) (*touch)(engine());
  EXPECT_EQ(Kinds(engine()), documented);

  Engine other;  // current while it lives
  for (auto touch = touches.rbegin(); touch != touches.rend(); ++touch) (*touch)(other);
  EXPECT_EQ(Kinds(other), documented);
}

// Stand-in kinds placed after every real one, so the order of their hooks can be seen.
template <int Place>
class Ranked final : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = static_cast<SubsystemOrder>(1000 + Place);
  explicit Ranked(Engine& engine) : EngineSubsystem(engine) {}
  ~Ranked() override { Log(Name() + ".Destroyed"); }

  static std::string Name() { return "P" + std::to_string(Place); }
  std::function<void()> onFrameStart;

  void OnFrameStart() override {
    Log(Name() + ".FrameStart");
    if (onFrameStart) onFrameStart();
  }
  void OnPhysicsStep() override { Log(Name() + ".PhysicsStep"); }
  void OnFrameEnd() override { Log(Name() + ".FrameEnd"); }
};

TEST_F(SubsystemOrderTest, HooksRunByPlaceNotByWhichWasMadeFirst) {
  engine().Subsystem<Ranked<3>>();
  engine().Subsystem<Ranked<1>>();
  engine().Subsystem<Ranked<2>>();
  engine().Frame(0.02);  // exactly one physics step
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"P1.FrameStart", "P2.FrameStart", "P3.FrameStart",
                                                  "P1.PhysicsStep", "P2.PhysicsStep", "P3.PhysicsStep",
                                                  "P1.FrameEnd", "P2.FrameEnd", "P3.FrameEnd"}));
}

// A kind made inside another's hook joins at its place: one still to come runs in the same
// pass, one already passed waits for the next; nothing runs twice or is skipped.
TEST_F(SubsystemOrderTest, AKindMadeDuringAHookJoinsAtItsPlace) {
  Ranked<2>& middle = engine().Subsystem<Ranked<2>>();
  middle.onFrameStart = [this] {
    engine().Subsystem<Ranked<3>>();
    engine().Subsystem<Ranked<1>>();
  };
  engine().Frame(0.0);  // no physics step
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"P2.FrameStart", "P3.FrameStart", "P1.FrameEnd",
                                                  "P2.FrameEnd", "P3.FrameEnd"}))
      << "P1 was made after its place had passed at frame start, in time for frame end";
  middle.onFrameStart = nullptr;
  engine().Frame(0.0);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"P1.FrameStart", "P2.FrameStart", "P3.FrameStart",
                                                  "P1.FrameEnd", "P2.FrameEnd", "P3.FrameEnd"}));
}

TEST_F(SubsystemOrderTest, TheEngineDestroysItsSubsystemsLastFirst) {
  {
    Engine own;
    own.Subsystem<Ranked<2>>();
    own.Subsystem<Ranked<1>>();
    own.Subsystem<Ranked<3>>();
  }
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"P3.Destroyed", "P2.Destroyed", "P1.Destroyed"}));
}

class SamePlace final : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = Ranked<1>::kOrder;
  explicit SamePlace(Engine& engine) : EngineSubsystem(engine) {}
};

TEST_F(SubsystemOrderTest, TwoKindsInOnePlaceAreRefused) {
  engine().Subsystem<Ranked<1>>();
  EXPECT_DEATH(engine().Subsystem<SamePlace>(), "share a place in SubsystemOrder");
}

}  // namespace
}  // namespace clinic::test
