/*
 * Creates one worker when its area is unlocked and keeps it in WorkerRef. JustUnlocked goes
 * through the same Unlock, then points the camera at the worker and sets the zoom.
 */
#include "staff/WorkerSpawner.h"

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "core/ScriptableBool.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "workers/Worker.h"

namespace clinic {

void WorkerSpawner::Awake() {
  if (!workerPrefab) ContentError::Report(gameObject().name(), "a worker spawner without a worker template");
}

void WorkerSpawner::Unlock(bool unlock) {
  // Set ahead of the early returns, so the shared flag follows each call even when no worker is
  // made.
  if (shopUnlockBool) shopUnlockBool->SetValue(unlock);
  // Locking does not remove the worker, and unlocking again while it exists makes no second one.
  if (!unlock || WorkerRef.get()) return;
  const Worker* prefab = workerPrefab.get();
  if (!prefab) return;
  const Transform* at = spawnPoint.get();
  Worker* made = prefab->Create(at ? at->position() : transform().position());
  if (!made) return;
  WorkerRef = Ref<Worker>(made);
  OnWorkerUnlocked(*made);
}

void WorkerSpawner::JustUnlocked() {
  Unlock(true);
  // Without a worker, as when the template is missing, the focus is skipped but the zoom still
  // applies.
  if (Worker* worker = WorkerRef.get()) {
    CameraFocusManager::SetTemporaryFocus(&worker->transform(), {}, true, 2.4f, 0.2f, glm::vec3(0.0f), 2.5f);
  }
  if (CameraController* camera = CameraController::Instance.get()) camera->SetZoomAmount(0.75f, 2.4f);
}

}  // namespace clinic
