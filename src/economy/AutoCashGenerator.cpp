/*
 * Turns elapsed time into cash notes thrown onto a stack. Unlock fixes the maximum shown, ties the
 * label to the stack's events and lets Update run the timer. When the timer is full, Drop throws
 * one note, which is handed to the stack only when its landing callback runs.
 */
#include "economy/AutoCashGenerator.h"

#include <algorithm>
#include <climits>
#include <string>

#include "economy/CashLedger.h"
#include "platform/scene/GameObject.h"
#include "platform/base/ContentError.h"
#include "platform/time/Time.h"

namespace clinic {

void AutoCashGenerator::Unlock(bool unlock) {
  gameObject().SetActive(unlock);
  isActive_ = unlock;
  if (!unlock) {
    Unsubscribe();
    return;
  }
  if (!cash) ContentError::Report(gameObject().name(), "has no cash note template (cash)");
  if (!(spawnRate.Value() > 0.0f)) ContentError::Report(gameObject().name(), "spawnRate must be > 0 (seconds a note)");
  const CashStack* s = stack.get();
  // Multiplied as long long and then capped at INT_MAX, since capacity times note value may not
  // fit an int. A negative note value counts as 0, and so does a missing stack.
  const long long most = s ? static_cast<long long>(s->Capacity()) * std::max(cashValue.Value(), 0) : 0;
  maxCashAmount_ = static_cast<int>(std::min<long long>(most, INT_MAX));
  Subscribe();
  RefreshText();
}

// The stack may outlive the generator, or go first: the subscriptions mind either.
void AutoCashGenerator::Subscribe() {
  CashStack* s = stack.get();
  // Unlocking again with the same stack keeps the present listeners; a different stack replaces
  // them, so the label follows one stack at a time.
  if (s && subscribedStack_ == s) return;
  Unsubscribe();
  if (!s) return;
  depleteListen_ = Listen(s->OnStackDeplete, &AutoCashGenerator::RefreshText);
  addListen_ = Listen(s->OnStackAdd, &AutoCashGenerator::RefreshText);
  subscribedStack_ = s;
}

void AutoCashGenerator::Unsubscribe() {
  StopListening(depleteListen_);
  StopListening(addListen_);
  subscribedStack_.Reset();
}

void AutoCashGenerator::RefreshText() {
  Text* label = accumulationText.get();
  const CashStack* s = stack.get();
  if (!label || !s) return;
  label->text = std::to_string(s->CashAmount()) + "/" + std::to_string(maxCashAmount_);
}

void AutoCashGenerator::Update() {
  const CashStack* s = stack.get();
  if (!isActive_ || !s || !s->hasSpace()) return;
  const float rate = spawnRate.Value();
  timer_ += Time::deltaTime();
  if (Image* bar = spawnFillBar.get()) bar->SetFillAmount(rate > 0.0f ? timer_ / rate : 1.0f);
  if (timer_ >= rate) {
    // Keeps the overshoot so the average pace holds: at a rate of 5, a timer of 5.2 throws a note
    // and goes on from 0.2. At most one note leaves per frame.
    timer_ -= std::max(rate, 0.0f);
    Drop();
  }
}

void AutoCashGenerator::Drop() {
  PickupItem_Cash* note = cash.get();
  CashStack* s = stack.get();
  if (!note || !s) return;
  const int value = std::max(cashValue.Value(), 0);
  const glm::vec3 from = spawnPoint ? spawnPoint->position() : transform().position();
  const glm::vec3 to = s->GetPos();
  // Counted before the throw: a throw without a flight lands inside Create.
  thrownTotal_ += value;
  inFlight_ += value;
  // Holds both objects through Refs because either may be gone by the time the note lands. Without
  // the generator the stack still gets its note; without the stack the note is deactivated.
  auto landed = [self = Ref<AutoCashGenerator>(this), target = Ref<CashStack>(s), value](PickupItem& item) {
    if (AutoCashGenerator* g = self.get()) g->inFlight_ -= value;
    auto* landedNote = dynamic_cast<PickupItem_Cash*>(&item);
    if (CashStack* st = target.get(); st && landedNote) {
      st->AddCash(*landedNote);
    } else {
      item.Deactive();
    }
  };
  // A throw that fails takes back both counts and never reaches the ledger, so income is booked
  // only for notes that were really thrown.
  if (!note->Create(from, to, value, landed)) {
    thrownTotal_ -= value;
    inFlight_ -= value;
    return;
  }
  CashLedger::CashIn(value, CashLedger::Source::Donation);
}

}  // namespace clinic
