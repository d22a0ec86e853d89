#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "player/TriggerCall.h"

namespace clinic {

class Collider;
class Container;
class GameObject;
class ParticleSystem;

// A marked zone on the floor that recognises carriers: shapes tagged "Container" with a
// Container on their node or above it. Entering, standing in it (each physics step) and
// leaving are passed on to TriggerEnter, TriggerStay and TriggerExit, which scene code
// binds to shelves, fillers, emptiers and the like (BindMethod). The zone component sits
// on the node of its trigger volume.
class InteractZone : public ComponentOf<InteractZone> {
 public:
  InteractZone() = default;

  // Authored.
  Ref<Collider> col;
  Ref<ParticleSystem> MainPs;       // the floor marker (optional)
  Ref<ParticleSystem> EnterPs;      // a burst when a carrier enters (optional)
  Ref<GameObject> extraObject;      // shown and hidden with the marker (optional)

  Event<Container&> TriggerEnter;
  Event<Container&> TriggerStay;
  Event<Container&> TriggerExit;

  bool IsActive() const;
  // The node of the carrier that entered last.
  Transform* InteractObject() const { return interactObject_.get(); }
  // A player's carrier has entered at some time (never reset).
  bool IsPlayer() const { return isPlayer_; }

  void ActivatePs(bool activate);
  // Switches the zone on or off: its volume, then its marker.
  virtual void Activate(bool activate);
  virtual void OnEnter(Container& container);
  virtual void OnExit(Container& container);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void DeclareMethods(MethodTable& m);

 protected:
  // The carrier behind a shape, when it is one.
  static Container* CarrierOf(Collider& other);

 private:
  Runtime<Ref<Transform>> interactObject_;
  Runtime<bool> isPlayer_ = false;
};

}  // namespace clinic
