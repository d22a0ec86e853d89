#include "economy/CashStack.h"

#include <algorithm>
#include <climits>

#include "core/LevelLoad.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/base/Maths.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"
#include "player/Container.h"

namespace clinic {
namespace {
int SaturatingAdd(int a, int b) { return b > INT_MAX - a ? INT_MAX : a + b; }
}  // namespace


int CashStack::Capacity() const {
  const long long cells = static_cast<long long>(std::max(cellsCount.x, 1)) * std::max(cellsCount.y, 1) *
                          std::max(cellsCount.z, 1);
  return static_cast<int>(std::min<long long>(cells, INT_MAX));
}

glm::vec3 CashStack::CenterPoint() const {
  return transform().position() + glm::vec3(1, 0, 0) * (size.x * static_cast<float>(cellsCount.x) * 0.5f) -
         glm::vec3(0, 0, 1) * (size.z * static_cast<float>(cellsCount.z) * 0.5f);
}

std::string CashStack::Key() const {
  const SaveKey* key = cashKey.get();
  return LevelLoad::WorldKey + (key ? key->GetKey() : std::string());
}

void CashStack::BuildSpace() {
  space_ = GridSpace(glm::vec3(0.0f), cellsCount, size, transform().rotation(), 0.0f);
  maxCount_ = Capacity();
}

void CashStack::Awake() {
  registry_.Add(*this);
  BuildSpace();
  if (cashKey) {
    // Read now, laid out at the first frame. The entry stays in the store until the next
    // save writes it again, so a launch that ends before then loses nothing.
    const std::string key = Key();
    pendingAmount_ = SavedCount::Read(key, 0).value_or(0);
    Listen(LevelLoad::OnSaveData, &CashStack::Save);
  }
}

void CashStack::Start() {
  if (!cashPrefab) ContentError::Report(gameObject().name(), "has no cash note template (cashPrefab)");
  if (!(depleteRate > 0.0f)) ContentError::Report(gameObject().name(), "depleteRate must be > 0 (seconds between notes)");
  maxCount_ = Capacity();
  Restore();
}

void CashStack::Save() {
  if (!cashKey) return;
  Prefs::SetInt(Key(), restored_ ? cashAmount_.get() : SaturatingAdd(cashAmount_, pendingAmount_));
}

void CashStack::Changed() {
  if (cashKey) SaveQueue::Queue(*this);
}

void CashStack::OnDestroy() {
  // A change of this frame is kept although the stack goes before the frame ends.
  if (saveQueued()) {
    SaveQueue::Cancel(*this);
    Save();
  }
}

// The saved amount comes back as notes of the template's value, the rest below one note's
// value as one smaller note on top. What does not fit on the grid waits as stored value,
// as notes thrown onto a full stack would.
void CashStack::Restore() {
  int amount = pendingAmount_;
  pendingAmount_ = 0;
  restored_ = true;
  // Written from the first frame on (an entry rewritten after damage, a stack's first 0),
  // so that a save event finds nothing left to write.
  Changed();
  if (amount <= 0) return;
  const PickupItem_Cash* prefab = cashPrefab.get();
  const int value = prefab ? prefab->CashValue : 0;
  if (value > 0) {
    int notes = amount / value;
    int rest = amount % value;
    while (ShownCount() < maxCount_ && (notes > 0 || rest > 0)) {
      int noteValue = rest;
      if (notes > 0) {
        noteValue = value;
        --notes;
      } else {
        rest = 0;
      }
      const glm::vec3 slot = GetPos();
      PickupItem_Cash* note = MakeNote(noteValue, slot, slot, glm::vec3(0.0f));
      if (!note) break;
      AddCash(*note);
      amount -= noteValue;
    }
  }
  if (amount > 0) {
    storedAmount_ = SaturatingAdd(storedAmount_, amount);
    cashAmount_ = SaturatingAdd(cashAmount_, amount);
    OnStackAdd.Invoke();
  }
}

PickupItem_Cash* CashStack::MakeNote(int value, const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward) {
  PickupItem_Cash* prefab = cashPrefab.get();
  if (!prefab) return nullptr;
  return dynamic_cast<PickupItem_Cash*>(prefab->Create(from, to, value, {}, forward));
}

glm::vec3 CashStack::GetPos() {
  const glm::vec3 pos = transform().position() + space_.GetPos(posIndex_);
  posIndex_ = std::clamp(posIndex_ + 1, 0, std::max(maxCount_ - 1, 0));
  return pos;
}

void CashStack::AddCash(PickupItem_Cash& cash) {
  if (Holds(cash)) return;  // the same note twice counts once
  const int value = std::max(cash.Value(), 0);
  if (ShownCount() < maxCount_) {
    cashes_.push_back(Note{Ref<PickupItem_Cash>(&cash), value});
  } else {
    storedAmount_ = SaturatingAdd(storedAmount_, value);
    cash.Deactive();
  }
  cashAmount_ = SaturatingAdd(cashAmount_, value);
  Changed();
  OnStackAdd.Invoke();
}

PickupItem_Cash* CashStack::Catch(PickupItem_Cash& notePrefab, int value, const glm::vec3& from) {
  const Ref<CashStack> self(this);
  PickupItem* thrown = notePrefab.Create(from, GetPos(), value,
                                         [self](PickupItem& landed) {
                                           auto* note = dynamic_cast<PickupItem_Cash*>(&landed);
                                           if (CashStack* stack = self.get(); stack && note) {
                                             stack->AddCash(*note);
                                           } else {
                                             landed.Deactive();
                                           }
                                         },
                                         transform().right());
  return dynamic_cast<PickupItem_Cash*>(thrown);
}

bool CashStack::Holds(const PickupItem_Cash& note) const {
  return std::any_of(cashes_.begin(), cashes_.end(), [&note](const Note& n) { return n.note == &note; });
}

void CashStack::ActivateCollider(bool active) {
  if (Collider* c = col.get()) c->SetEnabled(active);
}

ItemType* CashStack::CurrencyKind() const {
  const PickupItem_Cash* prefab = cashPrefab.get();
  return prefab ? prefab->ItemType : nullptr;
}

int CashStack::Credit(int amount) {
  ItemType* kind = CurrencyKind();
  Inventory* inventory = currencyInventory;
  if (!kind || !inventory || amount <= 0) return 0;
  const int before = inventory->GetAmount(kind);
  inventory->TryAdd(kind, amount);
  return std::clamp(inventory->GetAmount(kind) - before, 0, amount);
}

void CashStack::StartCollection() {
  if (collecting() || (cashes_.empty() && storedAmount_ <= 0)) return;
  if (!CurrencyKind() || !currencyInventory) return;
  currentDeplete_ = StartRoutine(Deplete());
}

void CashStack::TryCollect(Collider& other) {
  if (!other.gameObject().CompareTag("Container")) return;
  const Container* carrier = other.GetComponentInParent<Container>();
  if (carrier && carrier->IsPickupAllowed) StartCollection();
}

void CashStack::OnTriggerEnter(Collider& other) { TryCollect(other); }

void CashStack::OnTriggerStay(Collider& other) { TryCollect(other); }

Routine CashStack::Deplete() {
  // Big stacks go faster: from 300 notes on, twice as fast.
  const float t = Maths::Clamp01(static_cast<float>(ShownCount()) / 300.0f);
  const float wait = depleteRate * (1.0f - 0.5f * t);
  if (storedAmount_ >= 1) {
    const int paid = Credit(storedAmount_);
    storedAmount_ -= paid;
    cashAmount_ -= paid;
    Changed();
    if (paid > 0) OnCashCollected.Invoke(CenterPoint(), paid);
  }
  while (true) {
    if (cashes_.empty()) {
      currentDeplete_ = {};
      OnStackDeplete.Invoke();
      co_return;
    }
    const Note top = cashes_.back();
    cashes_.pop_back();
    posIndex_ = std::max(posIndex_ - 1, 0);
    const int paid = Credit(top.value);
    cashAmount_ -= paid;
    Changed();
    // A currency that cannot take it all (at its limit): the rest stays on the stack.
    if (paid < top.value) storedAmount_ = SaturatingAdd(storedAmount_, top.value - paid);
    if (PickupItem_Cash* note = top.note.get(); note && !note->inPool()) {
      if (paid > 0) OnCashCollected.Invoke(note->transform().position(), paid);
      note->Deactive();
    } else if (paid > 0) {
      OnCashCollected.Invoke(CenterPoint(), paid);
    }
    co_await WaitSeconds{wait};
  }
}

void CashStack::Update() {
  // Development shortcut: C drops a note of 1 on every stack.
  if (!Input::GetKeyDown(clinic::Key::C) || !cashPrefab) return;
  const glm::vec3 slot = GetPos();
  if (PickupItem_Cash* note = MakeNote(1, transform().position(), slot, transform().right())) AddCash(*note);
}

}  // namespace clinic
