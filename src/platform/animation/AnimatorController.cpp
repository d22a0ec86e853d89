/*
 * Fills in a controller's plain data by appending to its vectors, with setters that return their
 * own object so calls chain. Transitions refer to states, and conditions to parameters, by name
 * text alone; nothing here checks that a name exists, so either end may be added first. The Find
 * methods resolve names by linear search.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

namespace clinic {

// Each call appends, so two calls on one parameter make a range: Greater 0.1 then Less 2 holds
// only between them.
AnimatorController::Transition& AnimatorController::Transition::When(std::string parameter, ConditionMode mode,
                                                                      float threshold) {
  conditions.push_back(Condition{std::move(parameter), mode, threshold});
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::AfterExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorController::State& AnimatorController::State::AddEvent(float normalizedTime, std::string method,
                                                                MethodArg arg) {
  // upper_bound puts an event after those at the same time: with events at 0.2 and 0.5, another at
  // 0.5 lands third. The search needs the vector already sorted.
  const auto at = std::upper_bound(events.begin(), events.end(), normalizedTime,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, AnimationEvent{normalizedTime, std::move(method), std::move(arg)});
  return *this;
}

AnimatorController::State& AnimatorController::Layer::AddState(std::string stateName, float length, bool loop) {
  State s;
  s.name = std::move(stateName);
  s.length = length;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorController::Transition& AnimatorController::Layer::AddTransition(std::string from, std::string to) {
  Transition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorController::Transition& AnimatorController::Layer::AddAnyStateTransition(std::string to) {
  // The empty source name is what marks an any-state transition.
  return AddTransition(std::string(), std::move(to));
}

int AnimatorController::Layer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    // AddState accepts duplicate names, and the first one added is found.
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

AnimatorController::Parameter& AnimatorController::AddParameter(std::string name, ParameterType type) {
  for (Parameter& p : parameters) {
    if (p.name == name) {
      // Clears defaults left by the earlier declaration; the parameter keeps its position in the
      // vector.
      p = Parameter{};
      p.name = std::move(name);
      p.type = type;
      return p;
    }
  }
  Parameter p;
  p.name = std::move(name);
  p.type = type;
  parameters.push_back(std::move(p));
  return parameters.back();
}

AnimatorController::Layer& AnimatorController::AddLayer(std::string name) {
  Layer l;
  l.name = std::move(name);
  layers.push_back(std::move(l));
  return layers.back();
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace clinic
