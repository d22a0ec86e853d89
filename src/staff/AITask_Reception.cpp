/*
 * Brings a receptionist to its desk and puts it on duty. Control runs from StartTask through
 * DeskMove and the walk to TakePosition, which activates the desk. Each step asks Desk again,
 * since the desk may go or be switched off between them.
 */
#include "staff/AITask_Reception.h"

#include <glm/gtc/quaternion.hpp>

#include "customers/Reception.h"
#include "platform/scene/Transform.h"
#include "workers/NavmeshMovement.h"
#include "workers/WorkerData.h"

namespace clinic {

Reception* AITask_Reception::Desk() const {
  const WorkerData* d = data();
  Reception* desk = d ? d->TargetReception.get() : nullptr;
  return desk && !desk->destroyed() && desk->isActiveAndEnabled() ? desk : nullptr;
}

bool AITask_Reception::HasCondition() { return Desk() != nullptr; }

// Goes through Invoke under the name that FinishTask cancels.
void AITask_Reception::StartTask() { Invoke("DeskMove", 0.0f); }

void AITask_Reception::DeskMove() {
  const Reception* desk = Desk();
  if (!desk) return;
  MoveTo(desk->WorkerStandPos(), [this] { TakePosition(); }, glm::vec3(0.0f, 0.0f, 1.0f));
}

void AITask_Reception::TakePosition() {
  Reception* desk = Desk();
  if (!desk) return;
  if (NavmeshMovement* mover = motor()) {
    mover->ResetState(desk->WorkerStandPos());
    // Identity rotation faces +z, the same direction given to the walk in DeskMove.
    mover->desiredRot = glm::identity<glm::quat>();
    if (Transform* figure = mover->Graphic.get()) figure->SetLocalRotation(glm::identity<glm::quat>());
  } else {
    transform().SetPosition(desk->WorkerStandPos());
  }
  desk->ActivateReceptionist();
}

}  // namespace clinic
