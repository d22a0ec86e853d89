/*
 * Keeps running totals in static counters; patient cash is also part of all cash in, and a
 * negative amount counts as 0.
 */
#include "economy/CashLedger.h"

#include <algorithm>

#include "platform/base/Statics.h"

namespace clinic {
namespace {
const bool kLedgerReset = Statics::Register(&CashLedger::ResetStatics);
}  // namespace

void CashLedger::CashIn(int amount, Source source) {
  const int paid = std::max(amount, 0);
  cashIn_ += paid;
  if (source == Source::Patient) patientCash_ += paid;
}

void CashLedger::PatientPaid() { ++patientsPaid_; }

void CashLedger::ResetStatics() {
  cashIn_ = 0;
  patientCash_ = 0;
  patientsPaid_ = 0;
}

}  // namespace clinic
