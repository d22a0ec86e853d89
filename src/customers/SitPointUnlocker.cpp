/*
 * Opens a group of beds once, then counts the patients in them through the beds' sit and leave
 * events. Only a change between empty and occupied moves the curtain and is passed on through
 * CustomerEvent.
 */
#include "customers/SitPointUnlocker.h"

#include "customers/SitPoint.h"
#include "platform/animation/Animation.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

glm::vec3 SitPointUnlocker::position() const { return transform().position(); }

void SitPointUnlocker::Awake() {
  const std::string& who = gameObject().name();
  if (points.empty()) ContentError::Report(who, "a ward without beds");
  for (const Ref<SitPoint>& p : points) {
    if (const SitPoint* seat = p.get()) {
      seat->Check();
    } else {
      ContentError::Report(who, "a ward with an empty bed entry");
    }
  }
}

void SitPointUnlocker::Unlock(bool unlock) {
  if (GameObject* body = content.get()) body->SetActive(unlock);
  if (unlock) Initiate();
}

void SitPointUnlocker::Initiate() {
  if (initiated_) return;
  initiated_ = true;
  open = true;
  // Empty entries use up no index: with sitIndex 4 and three entries of which the middle one is
  // empty, the two beds get 4 and 5.
  int next = sitIndex;
  for (const Ref<SitPoint>& p : points) {
    SitPoint* seat = p.get();
    if (!seat) continue;
    Listen(seat->CustomerSitEvent, &SitPointUnlocker::OnPatientSit);
    Listen(seat->CustomerLeaveEvent, &SitPointUnlocker::OnPatientLeave);
    seat->Initiate(next);
    next += 1;
  }
}

void SitPointUnlocker::SetCurtain(bool sit) {
  patientCount += sit ? 1 : -1;
  // A leave without a matching sit stops at zero, so the next patient still counts as the first.
  if (patientCount < 0) patientCount = 0;
  const bool empty = patientCount == 0;
  // As the count goes 0, 1, 2, 1, 0, only the first and last steps get past this line.
  if (open == empty) return;
  open = empty;
  if (Animation* curtain = curtainAnim.get()) curtain->Play(empty ? "Curtain_Open" : "Curtain_Close");
  if (CustomerEvent.HasListeners()) CustomerEvent.Invoke(!empty);
}

}  // namespace clinic
