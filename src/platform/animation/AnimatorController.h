#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// The authored state machine an Animator runs, shared by every Animator that uses it: the
// parameters, and layers of states and transitions. Giving an Animator another controller
// swaps its whole set of animations at once.
//
// Content builds a controller once, before it is given to Animators; an Animator reads the
// controller when it is assigned, so a controller edited later must be assigned again.
//
//   using Mode = AnimatorController::ConditionMode;
//   auto& c = AssetRegistry::Instance().Add<AnimatorController>("Nurse moves");
//   c.AddParameter("Speed", AnimatorController::ParameterType::Float);
//   c.AddParameter("Wave", AnimatorController::ParameterType::Trigger);
//   auto& body = c.AddLayer("Body");
//   body.AddState("Idle", 2.0f);
//   body.AddState("Walk", 1.0f);
//   body.AddState("Wave", 1.5f, false).AddEvent(0.5f, "OnWaveHand");
//   body.AddTransition("Idle", "Walk").When("Speed", Mode::Greater, 0.1f);
//   body.AddAnyStateTransition("Wave").When("Wave", Mode::If);
//   body.AddTransition("Wave", "Idle").AfterExitTime(1.0f);
class AnimatorController : public AssetOf<AnimatorController> {
 public:
  enum class ParameterType : uint8_t { Bool, Int, Float, Trigger };

  // A named value the gameplay sets and conditions read. A trigger is a bool that stays set
  // until a transition that tests it is taken (or it is reset).
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools; a trigger always starts unset
  };

  // How a condition tests its parameter. Bools and triggers read as 0 or 1, ints and floats
  // as their value, and the value is compared with the threshold:
  //   If        set (a true bool, a set trigger)      IfNot     not set
  //   Equals    value == threshold (ints)             NotEqual  value != threshold
  //   Greater   value > threshold (ints, floats)      Less      value < threshold
  // A condition naming no declared parameter never holds.
  enum class ConditionMode : uint8_t { If, IfNot, Equals, NotEqual, Greater, Less };
  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
  };

  // A way out of a state (`from`), or out of any state (`from` empty). It is taken when all
  // its conditions hold and, with an exit time, once the state's normalised time reached
  // `exitTime`:
  // - on a non-looping state, or with an exit time of 1 or more, from then on;
  // - on a looping state with an exit time below 1, only in the frame a pass crosses that
  //   fraction (0.25: at a quarter of every loop).
  // A transition with no conditions and no exit time is taken at once. The new state starts
  // at normalised time `offset`.
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;  // any-state transitions only: may restart `to` itself

    Transition& When(std::string parameter, ConditionMode mode, float threshold = 0.0f);
    Transition& AfterExitTime(float normalizedTime);
  };

  // A state plays one clip: its length in seconds, whether it loops, its own speed factor,
  // and events at normalised times of the clip (0 = start, 1 = end).
  struct State {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // in time order (AddEvent keeps them so)

    State& AddEvent(float normalizedTime, std::string method, MethodArg arg = {});
  };

  // A layer runs its own state machine next to the others; all share the parameters.
  // Transitions are tried in the order they were added, any-state ones first.
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // empty: the first state

    // The returned references are valid until the next state or transition is added.
    State& AddState(std::string name, float length = 1.0f, bool loop = true);
    Transition& AddTransition(std::string from, std::string to);
    Transition& AddAnyStateTransition(std::string to);
    int FindState(std::string_view name) const;  // -1 if none
  };

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;

  // Declares a parameter; a second declaration of the same name replaces the first. The
  // returned reference is valid until the next parameter is added.
  Parameter& AddParameter(std::string name, ParameterType type);
  Layer& AddLayer(std::string name);  // valid until the next layer is added
  const Parameter* FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;  // -1 if none
};

}  // namespace clinic
