#include "economy/UnlockableArea.h"

#include <algorithm>
#include <string>

#include "core/ItemType.h"
#include "core/LevelLoad.h"
#include "platform/base/ContentError.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"

namespace clinic {


IUnlockable* UnlockableArea::target() const { return dynamic_cast<IUnlockable*>(targetBehaviour.get()); }

std::string UnlockableArea::Key() const {
  const SaveKey* key = keygenerator_.get();
  return key ? key->GetKey() : std::string();
}

int UnlockableArea::TotalPrice(const ItemType* type) const {
  for (const UnlockResource& r : price_) {
    if (r.type == type) return std::max(r.Count, 0);
  }
  return 0;
}

int UnlockableArea::LeftAmount(const ItemType* type) const {
  if (state_ == UnlockAreaState::Finished) return 0;
  const ResourceCollector* collector = collectArea_.get();
  if (collector && collector->initiated()) return collector->LeftAmount(type);
  for (const UnlockResource& r : resource) {
    if (r.type == type) return std::max(r.Count, 0);
  }
  return 0;
}

float UnlockableArea::Progress() const {
  long long total = 0;
  long long left = 0;
  for (size_t i = 0; i < price_.size(); ++i) {
    const ItemType* type = price_[i].type;
    // A kind listed twice counts once, as the collector charges it once.
    if (!type || std::any_of(price_.begin(), price_.begin() + static_cast<long>(i),
                             [type](const UnlockResource& r) { return r.type == type; })) {
      continue;
    }
    total += std::max(price_[i].Count, 0);
    left += LeftAmount(type);
  }
  if (total <= 0) return state_ == UnlockAreaState::Finished ? 1.0f : 0.0f;
  return static_cast<float>(total - std::min(left, total)) / static_cast<float>(total);
}

void UnlockableArea::Awake() {
  registry_.Add(*this);
  keygenerator_ = Ref<SaveKey>(GetComponent<SaveKey>());
  if (GameObject* c = content.get()) {
    ResourceCollector* collector = c->GetComponentInChildren<ResourceCollector>(false);
    if (!collector) collector = c->GetComponentInChildren<ResourceCollector>(true);
    collectArea_ = Ref<ResourceCollector>(collector);
  }
  price_ = resource;

  state_ = UnlockAreaState::Locked;
  const auto first = std::find_if(resource.begin(), resource.end(), [](const UnlockResource& r) { return r.type; });
  if (keygenerator_ && first != resource.end()) {
    const std::string key = Key();
    if (Prefs::HasKey(key + first->type->Name)) {
      bool left = false;
      for (UnlockResource& r : resource) {
        if (!r.type) continue;
        const int full = std::max(r.Count, 0);
        r.Count = SavedCount::Read(key + r.type->Name, full, full).value_or(full);
        left = left || r.Count > 0;
      }
      // Bought in an earlier run: nothing of it is ever written again.
      if (!left) {
        state_ = UnlockAreaState::Finished;
        return;
      }
      state_ = UnlockAreaState::InProgress;
    }
  }
  if (keygenerator_) {
    Listen(LevelLoad::OnSaveData, &UnlockableArea::Save);
    if (ResourceCollector* collector = collectArea_.get()) {
      Listen(collector->InventoryUpdateEvent(), &UnlockableArea::OnPaid);
    }
  }
}

void UnlockableArea::Changed() {
  if (keygenerator_) SaveQueue::Queue(*this);
}

void UnlockableArea::OnPaid(ItemType* kind, int left) {
  // Kept here too, so that the amounts can still be written once the zone is gone.
  for (UnlockResource& r : resource) {
    if (r.type == kind) r.Count = left;
  }
  Changed();
}

void UnlockableArea::OnDestroy() {
  // A change of this frame is kept although the area goes before the frame ends.
  if (saveQueued()) {
    SaveQueue::Cancel(*this);
    Save();
  }
}

// The authored price: at least one line, each of a kind, costing something, no kind twice.
void UnlockableArea::CheckPrice() const {
  const std::string& who = gameObject().name();
  if (std::none_of(price_.begin(), price_.end(), [](const UnlockResource& r) { return r.type; })) {
    ContentError::Report(who, "has an empty price: the area would never open");
    return;
  }
  for (size_t i = 0; i < price_.size(); ++i) {
    const UnlockResource& r = price_[i];
    const std::string line = "price line " + std::to_string(i + 1);
    if (!r.type) {
      ContentError::Report(who, line + " names no item kind");
    } else if (r.Count <= 0) {
      ContentError::Report(who, line + " (" + r.type->Name + ") costs " + std::to_string(r.Count) +
                                    ": every line must cost something");
    } else if (std::any_of(price_.begin(), price_.begin() + static_cast<long>(i),
                           [&r](const UnlockResource& e) { return e.type == r.type; })) {
      ContentError::Report(who, line + " lists " + r.type->Name + " a second time");
    }
  }
}

void UnlockableArea::Start() {
  CheckPrice();
  if (GameObject* c = content.get()) c->SetActive(state_ == UnlockAreaState::InProgress && !locked_);
  // An area bought before its first frame has told its target already.
  if (!justUnlocked_) {
    if (IUnlockable* t = target()) t->Unlock(state_ == UnlockAreaState::Finished);
  }
  if (state_ == UnlockAreaState::InProgress) {
    InitiateCollector();
    return;
  }
  if (state_ == UnlockAreaState::Locked && !CheckUnlockCondition(false)) SubscribeDependencies();
}

void UnlockableArea::InitiateCollector() {
  ResourceCollector* collector = collectArea_.get();
  if (!collector) return;
  // The zone keeps only a weak way back: the area may go before the zone is paid.
  collector->Initiate(resource, [self = Ref<UnlockableArea>(this)] {
    if (UnlockableArea* area = self.get()) area->OnFinish();
  });
}

void UnlockableArea::SubscribeDependencies() {
  UnsubscribeDependencies();
  for (const Ref<UnlockableArea>& dependency : dependentAreas) {
    UnlockableArea* area = dependency.get();
    if (!area || area == this) continue;
    dependencyListens_.push_back(Listen(area->finishEvent, &UnlockableArea::OnDependencyFinished));
  }
}

void UnlockableArea::UnsubscribeDependencies() {
  for (ListenId& id : dependencyListens_) StopListening(id);
  dependencyListens_.clear();
}

bool UnlockableArea::CheckUnlockCondition(bool tutorialMode) {
  if (tutorialMode) return false;
  // A dependency that is not there (unset, or gone with its scene) holds nothing back.
  const bool ready = std::all_of(dependentAreas.begin(), dependentAreas.end(), [this](const Ref<UnlockableArea>& d) {
    const UnlockableArea* area = d.get();
    return !area || area == this || area->state_ == UnlockAreaState::Finished;
  });
  if (ready) ActivateArea();
  return ready;
}

void UnlockableArea::SetLock(bool locked) {
  locked_ = locked;
  if (!locked) {
    ActivateArea();
  } else if (state_ == UnlockAreaState::InProgress) {
    if (GameObject* c = content.get()) c->SetActive(false);
  }
}

void UnlockableArea::ActivateArea() {
  if (locked_ || state_ == UnlockAreaState::Finished) return;
  // An empty price is a mistake in the content (reported at the first frame): such an area
  // never opens.
  if (std::none_of(resource.begin(), resource.end(), [](const UnlockResource& r) { return r.type; })) return;
  UnsubscribeDependencies();
  // Opened again while open (a tutorial step releasing an area already for sale): what
  // was paid stays paid.
  ResourceCollector* collector = collectArea_.get();
  if (state_ == UnlockAreaState::InProgress && collector && collector->initiated()) {
    for (UnlockResource& r : resource) {
      if (r.type) r.Count = collector->LeftAmount(r.type);
    }
  }
  state_ = UnlockAreaState::InProgress;
  Changed();
  if (GameObject* c = content.get()) c->SetActive(true);
  InitiateCollector();
}

void UnlockableArea::OnFinish() {
  if (state_ == UnlockAreaState::Finished) return;
  state_ = UnlockAreaState::Finished;
  Changed();
  finishEvent.Invoke();
  if (ResourceCollector* collector = collectArea_.get()) collector->gameObject().SetActive(false);
  justUnlocked_ = true;
  if (IUnlockable* t = target()) t->JustUnlocked();
  unlockedEvent.Invoke();
}

void UnlockableArea::Save() {
  if (state_ == UnlockAreaState::Locked || !keygenerator_) return;
  const std::string key = Key();
  for (const UnlockResource& r : resource) {
    if (!r.type) continue;
    Prefs::SetInt(key + r.type->Name, state_ == UnlockAreaState::InProgress ? LeftAmount(r.type) : 0);
  }
}

}  // namespace clinic
