#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Where one layer of an Animator is: its state and how far through the state's clip.
struct AnimatorStateInfo {
  int nameHash = 0;            // Animator::StringToHash of the state's name; 0 when there is none
  float normalizedTime = 0.0f; // 0 at the start, 1 at the end; a looping state keeps counting
                               // (the integer part is the loops completed), a non-looping one
                               // stays at 1 once it ended
  float length = 0.0f;         // seconds of the state's clip
  float speed = 1.0f;          // the state's own speed factor
  bool loop = false;
  bool IsName(std::string_view name) const;
};

// Runs an AnimatorController's state machine for one object. Headless it keeps the
// parameters, each layer's current state and its clock; a renderer later draws the poses
// from GetCurrentStateInfo.
//
// Parameters are declared by the controller and read and written by name or by the id
// StringToHash(name) gives (the same number on every run). A write to a name the controller
// does not declare with that kind is ignored; a read of one gives the default (false, 0).
// GetBool also reads a trigger (set or not). A trigger stays set until a transition that
// tests it is taken, or ResetTrigger.
//
// Once a frame, in LateUpdate (after every Update and routine, so what the gameplay set
// this frame counts this frame), each layer in order:
//  1. the state's clock advances by frame time × speed × the state's speed / its length
//     (negative speeds count as 0; a state of zero length is at its end at once and fires
//     no events);
//  2. the state's events the clock passed fire on the components of this object, in time
//     order, each once per pass of a looping state (at most kMaxEventPassesPerFrame passes
//     a frame); an event at the very end of a non-looping state fires once, when it ends;
//  3. the first transition whose conditions (and exit time) hold is taken, any-state ones
//     first: the layer enters the new state at the transition's offset. At most one
//     transition a layer a frame.
// After all layers, the triggers the taken transitions tested are reset, so the layers that
// test the same trigger in the same frame can all take it, but no second transition can.
// If a handler plays a state of a layer, the rest of that layer's events and transitions
// this frame are skipped; if it assigns a controller, the rest of the frame is.
//
// Transitions are instantaneous headless: a layer is never between two states, and
// IsInTransition is always false.
//
// Assigning a controller (SetRuntimeAnimatorController) swaps the whole set: every layer
// goes to the new controller's default state at time 0; the parameters become the new
// controller's, each keeping its current value when the old controller declared the same
// name with the same kind, and starting from the new default otherwise. Assigning the
// controller already in use changes nothing; assigning none stops the machine.
//
// A disabled Animator (or one on an inactive object) keeps its state and does not advance.
// A copy (instantiation) uses the same controller and speed and starts from the
// controller's defaults.
class Animator : public ComponentOf<Animator> {
 public:
  Animator() = default;

  // Authored and runtime: the playback speed of every layer.
  float speed = 1.0f;

  static int StringToHash(std::string_view name);

  AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  void SetRuntimeAnimatorController(AnimatorController* controller);

  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);

  // Enters a state at once at `normalizedTime`: on `layer`, or with -1 on every layer that
  // has a state of that name. False when no layer has it.
  bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
    return Play(StringToHash(stateName), layer, normalizedTime);
  }
  bool Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);

  // The current state of a layer; an empty info for a layer that does not exist.
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // The name of a layer's current state; empty when there is none.
  std::string_view GetCurrentStateName(int layer) const;
  bool IsInTransition(int /*layer*/) const { return false; }
  int layerCount() const {
    EnsureBound();
    return static_cast<int>(layers_.size());
  }
  int GetLayerIndex(std::string_view layerName) const;  // -1 if none

  void LateUpdate() override;

 private:
  using ParameterType = AnimatorController::ParameterType;
  using ConditionMode = AnimatorController::ConditionMode;

  // The controller, read into indices when it is assigned.
  struct ParamSlot {
    int hash;
    ParameterType type;
    bool on;  // bool value, or trigger set
    int i;
    float f;
    bool consumed;  // a trigger a transition took this frame
  };
  struct ConditionSlot {
    int param;  // -1: not declared
    ConditionMode mode;
    float threshold;
  };
  struct TransitionSlot {
    int from;  // -1: any state
    int to;
    uint32_t conditionBegin, conditionEnd;
    float exitTime;
    float offset;
    bool hasExitTime;
    bool toSelf;
  };
  struct LayerSlot {
    int state;  // index into the controller layer's states, -1: none
    double time;  // normalised, unwrapped
    uint32_t stateBegin, stateEnd;  // range in stateHashes_
    uint32_t transitionBegin, transitionEnd;  // range in transitions_
    unsigned generation;  // changes whenever the layer changes state
  };

  void Bind(AnimatorController* controller);
  // The tables below are read from the controller when it is assigned, and by a copy
  // (which starts without them) at its first use.
  void EnsureBound() const {
    if (boundTo_ != controller_.handle()) const_cast<Animator*>(this)->Bind(controller_.get());
  }
  int ParamIndex(int hash) const;
  ParamSlot* Param(int id, ParameterType type);
  const ParamSlot* Param(int id, ParameterType type) const;
  const AnimatorController::State* StateOf(size_t layer, int state) const;
  bool Holds(const ConditionSlot& c) const;
  void Enter(LayerSlot& layer, int state, float normalizedTime);
  // Steps one layer; false when the rest of the frame must be skipped.
  bool StepLayer(size_t layer, double delta);

  Ref<AnimatorController> controller_;
  Runtime<Handle> boundTo_;
  Runtime<std::vector<ParamSlot>> params_;
  Runtime<std::vector<ConditionSlot>> conditions_;
  Runtime<std::vector<TransitionSlot>> transitions_;
  Runtime<std::vector<int>> stateHashes_;
  Runtime<std::vector<LayerSlot>> layers_;
  Runtime<unsigned> bindGeneration_ = 0;
  Runtime<AnimationEventSender> sender_;
};

}  // namespace clinic
