#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/SaveKey.h"
#include "core/IUnlockable.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockAreaState.h"
#include "economy/UnlockResource.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Runtime.h"
#include "platform/store/SaveQueue.h"

namespace clinic {

class ItemType;

// A purchasable thing behind a price. While the area is open for purchase its content (the
// payment zone and the price board) is shown; once everything is paid the zone goes and the
// target is told JustUnlocked. The amounts still to pay are kept under the area's key
// followed by each kind's Name, so a partly paid area keeps its progress and a bought one
// comes back bought (the target is told Unlock(true) at the first frame instead). An area
// opens only when every area it depends on is bought, and a tutorial step may hold it
// closed. A bought area never opens again.
//
// The amounts still to pay are written at the end of every frame in which they change (the
// area opens, a payment step, the purchase). A saved amount that cannot be read (text,
// negative, more than the price) costs the full price of its kind again, as does a kind
// missing beside the others.
class UnlockableArea : public ComponentOf<UnlockableArea>, public SaveQueue::Saver {
 public:
  UnlockableArea() = default;

  // Authored.
  Ref<Component> targetBehaviour;  // must implement IUnlockable
  Ref<GameObject> content;         // holds the ResourceCollector
  // The price. At creation the counts become the saved amounts still to pay, when a save
  // exists. A kind may appear once; an empty price, a line without a kind and a line that
  // costs nothing are content errors.
  std::vector<UnlockResource> resource;
  std::vector<Ref<UnlockableArea>> dependentAreas;

  // Raised when the area is bought during play.
  Event<> finishEvent;
  // Raised right after, once the target was told JustUnlocked (what it shows is shown).
  Event<> unlockedEvent;

  UnlockAreaState state() const { return state_; }
  bool locked() const { return locked_; }
  IUnlockable* target() const;
  ResourceCollector* collectArea() const { return collectArea_.get(); }
  SaveKey* keygenerator() const { return keygenerator_.get(); }
  // The area's key; the saved entries are Key() + kind Name. Empty without a SaveKey (then
  // nothing is saved or read).
  std::string Key() const;

  // For price boards and pad fills: the authored price, what is left of it, and the part
  // paid (0 to 1).
  const std::vector<UnlockResource>& Price() const { return price_; }
  int TotalPrice(const ItemType* type) const;
  int LeftAmount(const ItemType* type) const;
  float Progress() const;

  // Held closed (true) by a tutorial step, or released (false), which opens the area.
  void SetLock(bool locked);
  // Opens the area for purchase, unless it is held closed or already bought. Opening an
  // area that is open already keeps what was paid.
  void ActivateArea();
  // Opens the area when every dependency is bought; with tutorialMode it never opens.
  virtual bool CheckUnlockCondition(bool tutorialMode);
  // The collector's callback: the area is bought.
  virtual void OnFinish();
  // Writes the amounts still to pay (0 once bought); a locked area writes nothing.
  void Save();
  void WriteSaved() override { Save(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The areas that exist (awakened, not destroyed), in order of creation.
  static const std::vector<InterfaceRef<UnlockableArea>>& All() { return registry_.Living(); }

 private:
  static inline Registry<UnlockableArea> registry_;
  void InitiateCollector();
  void CheckPrice() const;
  void SubscribeDependencies();
  void UnsubscribeDependencies();
  void OnDependencyFinished() { CheckUnlockCondition(false); }
  // What is left to pay changed: it is written at the end of the frame.
  void Changed();
  void OnPaid(ItemType* kind, int left);

  Runtime<UnlockAreaState> state_ = UnlockAreaState::Locked;
  Runtime<bool> locked_ = false;
  Runtime<bool> justUnlocked_ = false;
  Runtime<Ref<ResourceCollector>> collectArea_;
  Runtime<Ref<SaveKey>> keygenerator_;
  Runtime<std::vector<UnlockResource>> price_;
  std::vector<ListenId> dependencyListens_;
};

}  // namespace clinic
