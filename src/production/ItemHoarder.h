#pragma once

#include <array>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GridSpace.h"
#include "core/ScriptableProperty.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "production/HoarderType.h"
#include "core/IWorkerStand.h"

namespace clinic {

class ItemTransfer;
class ItemType;

// A storage pile: an ordered stack of item visuals of one kind, laid out slot by slot on a
// small grid next to its node. Shelves, factory inputs and outputs, the truck's pile and
// load, the rail's end pile and a seat's trash all keep their items in one. An item accepted
// with a flight counts at once, while it is still on its way to its slot.
//
// A pile is also a worker stand; it joins the registry its `hoarderType` names when its
// owner initiates it.
class ItemHoarder : public ComponentOf<ItemHoarder>, public IWorkerStand {
 public:
  ItemHoarder() = default;

  // Authored.
  ItemType* type = nullptr;
  // From the node to the worker's stand point, in world axes (not turned with the node).
  glm::vec3 workerLocalPos{0.0f};
  // Read afresh by every query: a change of the shared value takes effect at once.
  ScriptableProperty<int> capacity = ScriptableProperty<int>::Constant(8);
  // x = columns, y = layers, z = rows.
  glm::ivec3 cellsCount{1, 1, 1};
  glm::vec3 size{0.5f, 0.3f, 0.5f};  // one cell
  float stepAmount = 0.0f;           // extra rise per row, like stairs
  bool ignoreWorker = false;
  HoarderType hoarderType = HoarderType::Provider;

  // An accepted item reached its slot.
  Event<> ItemAddEvent;
  // An item was taken from the pile.
  Event<> ItemUseEvent;
  // An item was accepted with a flight (raised at once, not on arrival).
  Event<> ItemTutorialAddEvent;

  // Joins the worker registry of `hoarderType`, unless `ignoreWorker`; a pile joins once.
  // Called by the pile's owner when the owner initiates.
  void Initiate();

  // Where the next item goes: the slot for index ItemCount.
  glm::vec3 GetPos() const;
  // Accepts one item, flying it to its slot (`move`) or placing it there at once. A full
  // pile refuses (false): nothing is raised and the caller keeps the item.
  bool AddItem(ItemTransfer& item, bool move, float speedMult = 1.0f);
  // Takes the top (most recently added) item, flying or not; it stays where it is and
  // belongs to the caller. None from an empty pile.
  virtual ItemTransfer* UseItem();

  int Max() const { return capacity.Value(); }
  bool HasSpace() const { return ItemCount() < Max(); }
  bool hasItem(int count = 1) const { return ItemCount() >= count; }
  // Negative while the capacity is below the count.
  int FreeSpace() const { return Max() - ItemCount(); }
  glm::vec3 forward() const;
  const GridSpace& Space() const { return space_; }
  // Bottom first; the last is the top.
  const std::vector<Ref<ItemTransfer>>& items() const { return items_; }
  bool initiated() const { return initiated_; }

  // IWorkerStand
  int TotalFreeSpace() const override { return FreeSpace(); }
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  ItemType* Type() const override { return type; }
  std::span<const glm::vec3> Stands() const override { return workerStand_; }

  void Awake() override;

 private:
  void Arrived(ItemTransfer& item);
  GridSpace BuildSpace() const;

  Runtime<std::array<glm::vec3, 1>> workerStand_{glm::vec3(0.0f)};
  Runtime<GridSpace> space_{glm::vec3(0.0f), glm::ivec3(1), glm::vec3(1.0f), glm::identity<glm::quat>(), 0.0f};
  Runtime<std::vector<Ref<ItemTransfer>>> items_;
  Runtime<bool> initiated_ = false;
};

}  // namespace clinic
