/*
 * Runs one state machine per layer of a controller. Bind flattens the controller's names into
 * hashes, indices and ranges, so conditions and transitions are tested without string lookups.
 * Each LateUpdate steps the layers in order: the clock moves, events fire, then at most one
 * transition is taken. Triggers used by a transition are only marked, and are cleared after the
 * last layer. Handlers may call Play, swap the controller or destroy the component, so a step
 * checks a handle, bindGeneration_ and the layer's generation before it goes on.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace clinic {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // A nameHash of 0 matches no name, not even one that hashes to 0.
  return nameHash != 0 && nameHash == Animator::StringToHash(name);
}

// FNV-1a over the bytes of the name: stable across runs and platforms.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  // A hash with its top bit set comes out negative, so a negative id is as valid as a positive
  // one.
  return static_cast<int>(h);
}

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
  EnsureBound();
  // Setting the same controller again keeps the play state. Null still clears the tables while
  // layers remain, even if controller_ already reads null.
  if (controller_.get() == controller && (controller != nullptr || layers_.empty())) return;
  controller_ = controller;
  Bind(controller);
}

// Rebuilds the slot tables from the controller. Layers restart in their default states, while a
// parameter keeps its value when its name hash and type match the previous binding. Null leaves
// the tables empty.
void Animator::Bind(AnimatorController* controller) {
  ++bindGeneration_;
  boundTo_ = controller ? static_cast<const Object*>(controller)->handle() : Handle{};
  std::vector<ParamSlot> previous = std::move(params_);
  params_.clear();
  conditions_.clear();
  transitions_.clear();
  stateHashes_.clear();
  layers_.clear();
  if (!controller) return;

  for (const AnimatorController::Parameter& p : controller->parameters) {
    const int hash = StringToHash(p.name);
    if (ParamIndex(hash) >= 0) continue;  // the first declaration of a name counts
    ParamSlot slot{hash, p.type, p.type == ParameterType::Bool && p.defaultBool, p.defaultInt, p.defaultFloat, false};
    for (const ParamSlot& old : previous) {
      if (old.hash == hash && old.type == p.type) {
        slot = old;
        // A trigger already used by a transition must not carry over: LateUpdate skips its own
        // clearing once the binding has changed.
        if (slot.consumed) slot.on = false;
        slot.consumed = false;
        break;
      }
    }
    params_.push_back(slot);
  }

  for (const AnimatorController::Layer& layer : controller->layers) {
    LayerSlot slot{};
    // Ranges are half-open, into arrays shared by the layers: with 3 and 2 states they are [0, 3)
    // and [3, 5), and state 1 of the second layer sits at index 4.
    slot.stateBegin = static_cast<uint32_t>(stateHashes_.size());
    for (const AnimatorController::State& s : layer.states) stateHashes_.push_back(StringToHash(s.name));
    slot.stateEnd = static_cast<uint32_t>(stateHashes_.size());
    slot.transitionBegin = static_cast<uint32_t>(transitions_.size());
    for (const AnimatorController::Transition& t : layer.transitions) {
      // -1 stands for any state. A missing name also gives a negative index, so the test below
      // looks at t.from to tell the two apart.
      const int from = t.from.empty() ? -1 : layer.FindState(t.from);
      const int to = layer.FindState(t.to);
      if (to < 0 || (!t.from.empty() && from < 0)) continue;  // names a state the layer lacks
      TransitionSlot ts{};
      ts.from = from;
      ts.to = to;
      ts.conditionBegin = static_cast<uint32_t>(conditions_.size());
      for (const AnimatorController::Condition& c : t.conditions) {
        // An undeclared parameter is stored as -1; Holds then fails, so the transition is never
        // taken.
        conditions_.push_back(ConditionSlot{ParamIndex(StringToHash(c.parameter)), c.mode, c.threshold});
      }
      ts.conditionEnd = static_cast<uint32_t>(conditions_.size());
      ts.exitTime = t.exitTime;
      ts.offset = t.offset;
      ts.hasExitTime = t.hasExitTime;
      ts.toSelf = t.canTransitionToSelf;
      transitions_.push_back(ts);
    }
    slot.transitionEnd = static_cast<uint32_t>(transitions_.size());
    // An unknown default falls back to state 0; a layer without states gets -1, which StepLayer
    // passes over.
    slot.state = layer.states.empty() ? -1 : std::max(0, layer.FindState(layer.defaultState));
    slot.time = 0.0;
    slot.generation = 0;
    layers_.push_back(slot);
  }
}

int Animator::ParamIndex(int hash) const {
  EnsureBound();
  for (size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

// A wrong type gives nullptr just as an unknown id does, so setters do nothing and getters return
// zero. The pointer leads into params_ and lasts only until the next Bind.
Animator::ParamSlot* Animator::Param(int id, ParameterType type) {
  const int i = ParamIndex(id);
  return i >= 0 && params_[static_cast<size_t>(i)].type == type ? &params_[static_cast<size_t>(i)] : nullptr;
}

const Animator::ParamSlot* Animator::Param(int id, ParameterType type) const {
  return const_cast<Animator*>(this)->Param(id, type);
}

bool Animator::GetBool(int id) const {
  const int i = ParamIndex(id);
  if (i < 0) return false;
  const ParamSlot& p = params_[static_cast<size_t>(i)];
  // Triggers can be read here too, which is why the lookup does not go through Param with its
  // single type.
  return (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) && p.on;
}

void Animator::SetBool(int id, bool value) {
  if (ParamSlot* p = Param(id, ParameterType::Bool)) p->on = value;
}

int Animator::GetInteger(int id) const {
  const ParamSlot* p = Param(id, ParameterType::Int);
  return p ? p->i : 0;
}

void Animator::SetInteger(int id, int value) {
  if (ParamSlot* p = Param(id, ParameterType::Int)) p->i = value;
}

float Animator::GetFloat(int id) const {
  const ParamSlot* p = Param(id, ParameterType::Float);
  return p ? p->f : 0.0f;
}

void Animator::SetFloat(int id, float value) {
  if (ParamSlot* p = Param(id, ParameterType::Float)) p->f = value;
}

void Animator::SetTrigger(int id) {
  if (ParamSlot* p = Param(id, ParameterType::Trigger)) {
    p->on = true;
    // A trigger set again after a transition used it in the same frame stays on for the next
    // frame.
    p->consumed = false;
  }
}

void Animator::ResetTrigger(int id) {
  if (ParamSlot* p = Param(id, ParameterType::Trigger)) {
    p->on = false;
    p->consumed = false;
  }
}

// Reads the live controller, whose lists may have changed since Bind, so both indices are checked
// on each call.
const AnimatorController::State* Animator::StateOf(size_t layer, int state) const {
  const AnimatorController* c = controller_.get();
  if (!c || layer >= c->layers.size() || state < 0) return nullptr;
  const auto& states = c->layers[layer].states;
  return static_cast<size_t>(state) < states.size() ? &states[static_cast<size_t>(state)] : nullptr;
}

// Puts a layer into a state. `layer` must be an element of layers_, as its index is found by
// pointer subtraction. The new generation tells a running StepLayer that its state was replaced,
// even by the same state.
void Animator::Enter(LayerSlot& layer, int state, float normalizedTime) {
  layer.state = state;
  layer.time = std::max(0.0, static_cast<double>(normalizedTime));
  ++layer.generation;
  const size_t index = static_cast<size_t>(&layer - layers_.data());
  // A looping state keeps whole passes, so 2.25 means a quarter into the third. A non-looping one
  // is held at 1; entered there, it fires no end events, as StepLayer sees that it had already
  // ended.
  if (const AnimatorController::State* s = StateOf(index, state); s && !s->loop) layer.time = std::min(layer.time, 1.0);
}

// A negative layer tries them all, and the result is true when at least one was entered. Playing
// the current state restarts it.
bool Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  EnsureBound();
  bool entered = false;
  for (size_t l = 0; l < layers_.size(); ++l) {
    if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
    LayerSlot& slot = layers_[l];
    for (uint32_t s = slot.stateBegin; s < slot.stateEnd; ++s) {
      if (stateHashes_[s] != stateNameHash) continue;
      Enter(slot, static_cast<int>(s - slot.stateBegin), normalizedTime);
      entered = true;
      break;
    }
  }
  return entered;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  EnsureBound();
  AnimatorStateInfo info;
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return info;
  const LayerSlot& slot = layers_[static_cast<size_t>(layer)];
  const AnimatorController::State* s = StateOf(static_cast<size_t>(layer), slot.state);
  if (!s) return info;
  // slot.state counts from the layer's first state, so stateBegin turns it into an index into the
  // shared array.
  info.nameHash = stateHashes_[slot.stateBegin + static_cast<uint32_t>(slot.state)];
  info.normalizedTime = static_cast<float>(slot.time);
  info.length = s->length;
  info.speed = s->speed;
  info.loop = s->loop;
  return info;
}

std::string_view Animator::GetCurrentStateName(int layer) const {
  EnsureBound();
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  const AnimatorController::State* s = StateOf(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].state);
  // The view points at the controller's own string and lasts only as long as that string is
  // unchanged.
  return s ? std::string_view(s->name) : std::string_view();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  EnsureBound();
  const AnimatorController* c = controller_.get();
  if (!c) return -1;
  const int i = c->FindLayer(layerName);
  // A layer added to the controller after Bind has no slot and is reported as missing.
  return i >= 0 && static_cast<size_t>(i) < layers_.size() ? i : -1;
}

bool Animator::Holds(const ConditionSlot& c) const {
  if (c.param < 0) return false;
  const ParamSlot& p = params_[static_cast<size_t>(c.param)];
  double value = 0.0;
  switch (p.type) {
    case ParameterType::Bool:
    case ParameterType::Trigger:
      value = p.on ? 1.0 : 0.0;
      break;
    case ParameterType::Int:
      value = p.i;
      break;
    case ParameterType::Float:
      value = p.f;
      break;
  }
  // Values of each type compare as double: an Int of 3 is greater than 2.5, and a set Bool or
  // Trigger counts as 1.
  const double threshold = c.threshold;
  switch (c.mode) {
    case ConditionMode::If:
      return value != 0.0;
    case ConditionMode::IfNot:
      return value == 0.0;
    case ConditionMode::Equals:
      return value == threshold;
    case ConditionMode::NotEqual:
      return value != threshold;
    case ConditionMode::Greater:
      return value > threshold;
    case ConditionMode::Less:
      return value < threshold;
  }
  return false;
}

void Animator::LateUpdate() {
  EnsureBound();
  if (!controller_.get()) return;
  const Handle self = handle();
  const unsigned bound = bindGeneration_;
  // A negative speed holds the clocks still instead of running them backwards.
  const double delta = std::max(0.0, static_cast<double>(Time::deltaTime()) * speed);
  for (size_t l = 0; l < layers_.size(); ++l) {
    if (!StepLayer(l, delta)) {
      if (!Object::Resolve(self)) return;  // a handler destroyed us
      break;
    }
  }
  if (bindGeneration_ != bound) return;  // the new controller's triggers were settled on assignment
  // Cleared only after the layers have stepped, so one trigger can drive transitions in several
  // layers in the same frame.
  for (ParamSlot& p : params_) {
    if (!p.consumed) continue;
    p.on = false;
    p.consumed = false;
  }
}

// Steps one layer. False means the component is gone or was rebound, and the caller must not step
// further layers.
bool Animator::StepLayer(size_t l, double delta) {
  const AnimatorController::State* state = StateOf(l, layers_[l].state);
  if (!state) return true;
  const Handle self = handle();
  // Bind sets layer generations back to 0, so the layer's generation alone could miss a rebind.
  const unsigned bound = bindGeneration_;
  const unsigned entered = layers_[l].generation;
  const int stateIndex = layers_[l].state;

  // 1. The clock.
  const double from = layers_[l].time;
  double to = from;
  bool ends = false;
  if (state->length > 0.0f) {
    // Time is counted in passes of the state: delta 0.1 at state speed 2 and length 0.5 adds 0.4.
    to = from + delta * std::max(0.0f, state->speed) / state->length;
    if (!state->loop && to >= 1.0) {
      to = 1.0;
      // True only in the frame that arrives at 1, so events at the very end fire once and not in
      // each later frame.
      ends = from < 1.0;
    }
  } else {
    // A zero-length state entered at 0 goes straight to 1, so exit times up to 1 are met at once.
    to = std::max(from, 1.0);
  }
  // Copied because handlers may change the list that `state` points into.
  const bool loop = state->loop;
  // Stored before the events, so handlers read the new time and a Play from one of them is not
  // overwritten.
  layers_[l].time = to;

  // 2. Events (not for a zero-length state: its clock does not run).
  if (state->length > 0.0f) {
    bool interrupted = false;
    WalkPassedEvents(
        1.0, from, to, ends,
        [this, l, stateIndex]() -> const std::vector<AnimationEvent>* {
          const AnimatorController::State* s = StateOf(l, stateIndex);
          return s ? &s->events : nullptr;
        },
        [&](const AnimationEvent& e) {
          // `this` may be gone once Send returns false.
          if (!sender_.Send(gameObject(), e, self) || bindGeneration_ != bound || layers_[l].generation != entered) {
            interrupted = true;
            return false;
          }
          return true;
        });
    if (interrupted) {
      if (!Object::Resolve(self) || bindGeneration_ != bound) return false;
      return true;  // the layer was played elsewhere: its transitions wait for the next frame
    }
  }

  // 3. Transitions: any-state ones first, then the state's own, each in authored order.
  LayerSlot& layer = layers_[l];
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t t = layer.transitionBegin; t < layer.transitionEnd; ++t) {
      const TransitionSlot& tr = transitions_[t];
      if (pass == 0) {
        // An any-state transition into the current state needs toSelf; otherwise a condition that
        // stays true would restart the state every frame.
        if (tr.from != -1 || (tr.to == stateIndex && !tr.toSelf)) continue;
      } else if (tr.from != stateIndex) {
        continue;
      }
      if (tr.hasExitTime) {
        const double exit = std::max(0.0f, tr.exitTime);
        // A looping state meets an exit time below 1 once per pass: with exit 0.25, moving from
        // 1.2 to 1.3 gives floor(1.05) = 1 > floor(0.95) = 0. Other cases compare the total time,
        // so an exit once reached stays reached.
        const bool reached = loop && exit < 1.0 ? std::floor(to - exit) > std::floor(from - exit) : to >= exit;
        if (!reached) continue;
      }
      bool holds = true;
      // A transition without conditions holds at once.
      for (uint32_t c = tr.conditionBegin; c < tr.conditionEnd && holds; ++c) holds = Holds(conditions_[c]);
      if (!holds) continue;
      for (uint32_t c = tr.conditionBegin; c < tr.conditionEnd; ++c) {
        const ConditionSlot& cond = conditions_[c];
        if (cond.param >= 0 && params_[static_cast<size_t>(cond.param)].type == ParameterType::Trigger) {
          params_[static_cast<size_t>(cond.param)].consumed = true;
        }
      }
      // The new state starts at the transition's offset; time by which the old one overshot its
      // exit is dropped.
      Enter(layer, tr.to, tr.offset);
      return true;
    }
  }
  return true;
}

}  // namespace clinic
