#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class Collider;
class Container;
class ItemType;
class Transform;

// The bin where carried trash is emptied. A carrier (a body tagged "Container" with a
// Container on it or above it) stepping into the bin's trigger hands over the items of the
// accepted kinds, kind by kind in the listed order, one item per `recycleRate` seconds; each
// flies into the bin's mouth and is gone. A kind the carrier holds none of (any more) is
// passed with a TrashDispenceEvent. One carrier at a time: another one stepping in
// meanwhile is not served, and anyone stepping out ends the emptying at once (an item
// already flying still lands).
//
// Its stand point is also where the workers dump what they carry. A worker is emptied only
// when its walk ends at the stand point: one crossing the zone on its way elsewhere keeps
// its load.
class TrashCan : public ComponentOf<TrashCan> {
 public:
  TrashCan() = default;

  // Authored.
  float recycleRate = 0.1f;              // seconds between two items
  std::vector<ItemType*> recycleTypes;   // the accepted kinds, emptied in this order
  Ref<Transform> collectPoint;           // where the items fly
  glm::vec3 workerStandPos{0.0f};        // the stand point's offset from the node, world axes

  // A kind was passed: the carrier had none (left) of it.
  Event<> TrashDispenceEvent;

  // The node's world position plus workerStandPos.
  glm::vec3 StandPos() const;
  bool recycling() const { return IsRunning(currentPick_); }
  // The carrier being emptied, or nullptr.
  Container* servedContainer() const;

  // No accepted kinds or no collect point is a content error.
  void Awake() override;
  // Tells the workers where to dump.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static Container* CarrierOf(Collider& other);
  // The carrier's walk ends at the stand point (within kBoundRadius).
  bool BoundHere(const Container& carrier) const;
  bool HoldsAny(const Container& carrier) const;
  static constexpr float kBoundRadius = 1.0f;
  Routine Recycle(Ref<Container> carrier);
  // Sends one item of the kind from the carrier into the bin; false when none could leave.
  bool Take(Container& carrier, ItemType* kind);

  Runtime<Ref<Container>> served_;
  Runtime<RoutineHandle> currentPick_;
};

}  // namespace clinic
