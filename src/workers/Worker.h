#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class AITask;
class Container;
class NavmeshMovement;
class WorkerData;

// A hired worker: a mover, a carrier and its worker data on one root, and an ordered list
// of tasks. Every frame the current task updates, then the first task in list order whose
// condition holds becomes current (the list order is the priority). When no task applies
// and the current one no longer does either (its desk or stand is gone), the worker stops
// where it is instead of running a task that has nothing left to do.
class Worker : public ComponentOf<Worker> {
 public:
  // Authored: highest priority first.
  std::vector<Ref<AITask>> Tasks;

  Runtime<Ref<AITask>> CurrentTask;
  Runtime<bool> AIActivated = false;

  NavmeshMovement* motor() const;
  Container* container() const;
  WorkerData* AIdata() const;

  // Called on a template: a new worker (workers are not pooled) standing at `position`,
  // initiated. None when the template cannot be used (reported).
  Worker* Create(const glm::vec3& position) const;
  // Switches the tasks on; the first task check comes 0.5 s later.
  void Initiate();
  // Starts the first task whose condition holds; when none does, keeps the current task
  // unless its own condition no longer holds either.
  void CheckTasks();
  // Makes `task` current: the old one finishes first. Nothing when it already is current.
  void StartTask(AITask* task);

  // Reports a worker without tasks, mover, carrier or data; true when it can work.
  bool Check() const;

  void Awake() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&Worker::FirstCheck>("CheckTasks"); }

 private:
  void FirstCheck();

  Runtime<Ref<NavmeshMovement>> motor_;
  Runtime<Ref<Container>> container_;
  Runtime<Ref<WorkerData>> data_;
  Runtime<bool> checking_ = false;  // the first task check has come
};

}  // namespace clinic
