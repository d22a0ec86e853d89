/*
 * Filters trigger contacts down to carriers and relays them as events. The physics callbacks
 * resolve the shape through CarrierOf; enter and exit then pass through virtual methods, so a
 * derived zone can add its own step, while stay raises its event directly. Activate switches the
 * volume and then the marker.
 */
#include "player/InteractZone.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/PlayerController.h"

namespace clinic {

void InteractZone::DeclareMethods(MethodTable& m) {
  m.Add<&InteractZone::Activate>("Activate");
  m.Add<&InteractZone::ActivatePs>("ActivatePs");
}

bool InteractZone::IsActive() const {
  const Collider* c = col.get();
  return c && c->enabled();
}

void InteractZone::ActivatePs(bool activate) {
  if (GameObject* extra = extraObject.get()) extra->SetActive(activate);
  if (ParticleSystem* ps = MainPs.get()) {
    if (activate) {
      ps->PlayWithChildren();
    } else {
      ps->StopWithChildren(true);
    }
  }
}

void InteractZone::Activate(bool activate) {
  if (Collider* c = col.get()) c->SetEnabled(activate);
  ActivatePs(activate);
}

Container* InteractZone::CarrierOf(Collider& other) {
  // The shape itself must carry the tag; an untagged shape under a Container is ignored.
  if (!other.gameObject().CompareTag("Container")) return nullptr;
  return other.GetComponentInParent<Container>();
}

void InteractZone::OnEnter(Container& container) {
  // Recorded before the event, so listeners can already read who entered. A worker entering later
  // replaces interactObject_ but leaves isPlayer_ true.
  if (container.GetComponent<PlayerController>()) isPlayer_ = true;
  interactObject_ = Ref<Transform>(&container.transform());
  TriggerEnter.Invoke(container);
  if (ParticleSystem* ps = EnterPs.get()) ps->Play();
}

void InteractZone::OnExit(Container& container) { TriggerExit.Invoke(container); }

void InteractZone::OnTriggerEnter(Collider& other) {
  if (Container* c = CarrierOf(other)) OnEnter(*c);
}

void InteractZone::OnTriggerStay(Collider& other) {
  if (Container* c = CarrierOf(other)) TriggerStay.Invoke(*c);
}

void InteractZone::OnTriggerExit(Collider& other) {
  if (Container* c = CarrierOf(other)) OnExit(*c);
}

}  // namespace clinic
