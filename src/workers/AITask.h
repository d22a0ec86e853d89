#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Container;
class NavmeshMovement;
class Worker;
class WorkerData;

// One chore of a hired worker. The worker asks its tasks in list order whether they apply
// (HasCondition) and runs the first that does; a task only walks the worker and chooses
// targets, the hand-over of items happens in the zones the worker stands in. Tasks live on
// the worker's root, so their node position is the worker's.
class AITask : public ComponentOf<AITask> {
 public:
  // Stores the worker's parts and the rest position (where the worker was made).
  virtual void InitiateTask(NavmeshMovement* motor, Container* container, WorkerData* data);
  // Whether the task applies now.
  virtual bool HasCondition() = 0;
  virtual void StartTask() = 0;
  // Every frame while current.
  virtual void UpdateTask() {}
  // The worker switches to another task.
  virtual void FinishTask() {}

  NavmeshMovement* motor() const;
  Container* container() const;
  WorkerData* data() const;
  glm::vec3 restPos() const { return restPos_; }
  // This task is the one its worker runs now.
  bool IsCurrent() const;

 protected:
  // Walks along the mesh to `to`; `reached` runs on arrival, and only while this task is
  // still the current one. False when no way leads there.
  bool MoveTo(const glm::vec3& to, std::function<void()> reached = {}, const glm::vec3& look = glm::vec3(0.0f));
  // Walks back to where the worker was made.
  void GoRest() { MoveTo(restPos_); }

 private:
  Runtime<Ref<NavmeshMovement>> motor_;
  Runtime<Ref<Container>> container_;
  Runtime<Ref<WorkerData>> data_;
  Runtime<glm::vec3> restPos_{0.0f};
};

}  // namespace clinic
