#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GridSpace.h"
#include "core/Inventory.h"
#include "core/SaveKey.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "platform/store/SaveQueue.h"
#include "player/PickupItem_Cash.h"

namespace clinic {

// Cash notes lying in a grid on the floor beside a desk, a bed or a donation box. Payers
// reserve the next slot (GetPos), throw a note there and add it when it lands (AddCash).
// When the player walks onto the stack the whole stack goes into the player's currency,
// one note at a time, top first. Notes beyond the grid are not shown, but their value is
// counted and paid out first at the next collection.
//
// The amount on the stack is written under the world key + cashKey at the end of every
// frame in which it changed (and at every save event), and comes back at the next launch as
// notes of the template's value (the rest as one smaller note). A damaged entry counts as
// an empty stack.
class CashStack : public ComponentOf<CashStack>, public SaveQueue::Saver {
 public:
  CashStack() = default;

  // Authored.
  glm::ivec3 cellsCount{2, 1, 2};        // x columns, y layers, z rows
  glm::vec3 size{0.45f, 0.08f, 0.25f};   // one cell
  float depleteRate = 0.1f;              // seconds between collected notes of a small stack
  Ref<PickupItem_Cash> cashPrefab;       // restored notes; its ItemType is the currency credited
  Ref<SaveKey> cashKey;
  Inventory* currencyInventory = nullptr;
  bool hasCapacity = false;              // when true, hasSpace() reports a full grid
  Ref<Collider> col;                     // the collection zone

  // The stack was emptied by a collection.
  Event<> OnStackDeplete;
  // A note was added.
  Event<> OnStackAdd;
  // A collection credited `amount` from a note lying at `from` (world position), or from
  // the stored value (the stack's centre), just before the note goes.
  Event<glm::vec3, int> OnCashCollected;

  // The value on the stack, shown and stored notes together.
  int CashAmount() const { return cashAmount_; }
  // The value of notes that arrived while the grid was full.
  int StoredAmount() const { return storedAmount_; }
  int MaxCount() const { return maxCount_; }
  int PosIndex() const { return posIndex_; }
  int ShownCount() const { return static_cast<int>(cashes_.size()); }
  // The note on top (the next one collected), or nullptr.
  // `note` lies on this stack (it may still be landing there).
  bool Holds(const PickupItem_Cash& note) const;
  PickupItem_Cash* Top() const { return cashes_.empty() ? nullptr : cashes_.back().note.get(); }
  int Capacity() const;
  bool hasSpace() const { return !hasCapacity || ShownCount() < maxCount_; }
  // The middle of the grid's floor, along the world axes.
  glm::vec3 CenterPoint() const;
  // World key + cashKey.
  std::string Key() const;
  bool collecting() const { return IsRunning(currentDeplete_); }
  const GridSpace& Space() const { return space_; }

  // Where the next note should land; reserves that slot. Once the last slot is reached,
  // every further note lands on it.
  glm::vec3 GetPos();
  // A landed note: shown while the grid has room, otherwise its value is stored and it
  // goes home.
  virtual void AddCash(PickupItem_Cash& cash);
  // A note of `value` from `notePrefab`, thrown from `from` to this stack's next slot and
  // facing along the stack: it lies on the stack once it lands, or goes back to its pool if
  // the stack has gone meanwhile. The note in the air, or nullptr when none could be made.
  PickupItem_Cash* Catch(PickupItem_Cash& notePrefab, int value, const glm::vec3& from);
  // Switches the collection zone on or off.
  void ActivateCollider(bool active);
  // Starts collecting into the currency, unless a collection runs or nothing lies here.
  void StartCollection();
  // Writes CashAmount under Key.
  void Save();
  void WriteSaved() override { Save(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  // The stacks that exist (awakened, not destroyed), in order of creation.
  static const std::vector<InterfaceRef<CashStack>>& All() { return registry_.Living(); }

 private:
  struct Note {
    Ref<PickupItem_Cash> note;
    int value = 0;
  };

  static inline Registry<CashStack> registry_;
  void BuildSpace();
  void Restore();
  void Push(PickupItem_Cash& note, int value);
  PickupItem_Cash* MakeNote(int value, const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward);
  ItemType* CurrencyKind() const;
  // Adds to the currency; returns what it took.
  int Credit(int amount);
  void TryCollect(Collider& other);
  // The amount changed: it is written at the end of the frame.
  void Changed();
  Routine Deplete();

  Runtime<GridSpace> space_{glm::vec3(0.0f), glm::ivec3(1), glm::vec3(1.0f), glm::quat(1, 0, 0, 0), 0.0f};
  Runtime<std::vector<Note>> cashes_;
  Runtime<RoutineHandle> currentDeplete_;
  Runtime<int> cashAmount_ = 0;
  Runtime<int> maxCount_ = 1;
  Runtime<int> storedAmount_ = 0;
  Runtime<int> posIndex_ = 0;
  // The saved amount not yet laid out as notes (from creation until the first frame).
  Runtime<int> pendingAmount_ = 0;
  Runtime<bool> restored_ = false;
};

}  // namespace clinic
