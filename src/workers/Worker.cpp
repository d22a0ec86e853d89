/*
 * Creates workers from a template and chooses which task each one runs. Create checks the
 * template, copies and places it, then calls Initiate, which hands the worker's parts to its tasks
 * and schedules the first check. From then on Update lets the current task work and calls
 * CheckTasks, which may replace it through StartTask or stop it.
 */
#include "workers/Worker.h"

#include "platform/base/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "workers/AITask.h"
#include "workers/NavmeshMovement.h"
#include "workers/WorkerData.h"

namespace clinic {

NavmeshMovement* Worker::motor() const { return motor_.get(); }
Container* Worker::container() const { return container_.get(); }
WorkerData* Worker::AIdata() const { return data_.get(); }

void Worker::Awake() {
  motor_ = Ref<NavmeshMovement>(GetComponent<NavmeshMovement>());
  container_ = Ref<Container>(GetComponent<Container>());
  data_ = Ref<WorkerData>(GetComponent<WorkerData>());
}

// Looks the components up directly, not through the references Awake fills, so it also works on a
// template that has not been awakened. It goes on after a problem, so one call reports them all.
bool Worker::Check() const {
  bool ok = true;
  const std::string& who = gameObject().name();
  if (Tasks.empty()) ok = ContentError::Report(who, "a worker without tasks (it would stand idle for good)");
  for (const Ref<AITask>& t : Tasks) {
    if (!t) ok = ContentError::Report(who, "an empty entry in the worker's task list");
  }
  if (!GetComponent<NavmeshMovement>()) ok = ContentError::Report(who, "a worker without a NavmeshMovement on its root");
  if (!GetComponent<Container>()) ok = ContentError::Report(who, "a worker without a Container on its root");
  if (!GetComponent<WorkerData>()) ok = ContentError::Report(who, "a worker without WorkerData on its root");
  return ok;
}

Worker* Worker::Create(const glm::vec3& position) const {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || !Check()) return nullptr;
  Worker& made = engine->scene().Instantiate(*this);
  made.gameObject().SetActive(true);
  if (NavmeshMovement* mover = made.motor()) {
    // Moves the agent along with the node.
    mover->ResetState(position);
  } else {
    made.transform().SetPosition(position);
  }
  // Must follow the placement: each task stores the worker's position at this moment as its rest
  // position.
  made.Initiate();
  return &made;
}

void Worker::Initiate() {
  AIActivated = true;
  for (const Ref<AITask>& t : Tasks) {
    if (AITask* task = t.get()) task->InitiateTask(motor(), container(), AIdata());
  }
  // The name is bound to FirstCheck in DeclareMethods, which sets checking_; until then Update
  // does nothing.
  Invoke("CheckTasks", 0.5f);
}

void Worker::FirstCheck() {
  checking_ = true;
  CheckTasks();
}

void Worker::CheckTasks() {
  // A task higher in the list interrupts a lower one. With tasks A and B and B running, B goes on
  // while only B applies; once A applies too, B finishes and A starts.
  for (const Ref<AITask>& t : Tasks) {
    AITask* task = t.get();
    if (task && task->HasCondition()) {
      StartTask(task);
      return;
    }
  }
  // Nothing applies. A task that still holds goes on; one whose target is gone stops, so
  // the worker does not walk on to it.
  AITask* current = CurrentTask.get();
  if (current && !current->HasCondition()) {
    // Reset before FinishTask, so IsCurrent is already false for the old task and its pending
    // MoveTo callback can no longer run.
    CurrentTask.Reset();
    current->FinishTask();
    // Moving to its own position replaces the walk in progress, and the empty callback drops the
    // old one.
    if (NavmeshMovement* mover = motor()) mover->Move(transform().position(), {});
  }
}

void Worker::StartTask(AITask* task) {
  AITask* current = CurrentTask.get();
  if (!task || task == current) return;
  if (current) current->FinishTask();
  // Set before StartTask so that the task already counts as current while it starts.
  CurrentTask = Ref<AITask>(task);
  task->StartTask();
}

void Worker::Update() {
  if (!AIActivated || !checking_) return;
  if (AITask* task = CurrentTask.get()) task->UpdateTask();
  CheckTasks();
}

}  // namespace clinic
