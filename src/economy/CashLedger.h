#pragma once

namespace clinic {

// The clinic's takings: the cash that came in from outside (patients' bills and tips,
// donations) and the number of patients who paid. Money only ever enters through here, so
// whatever the clinic holds (the currency, the stacks, notes in the air, bills being paid,
// what was paid into areas) adds up to the starting cash plus `cashIn()`.
class CashLedger {
 public:
  enum class Source { Patient, Donation };
  // `amount` of cash starts to be paid into the clinic (a bill or tip, or a donation).
  static void CashIn(int amount, Source source);
  // One more patient paid their bill.
  static void PatientPaid();

  static long long cashIn() { return cashIn_; }
  // What the patients paid (bills and tips).
  static long long patientCash() { return patientCash_; }
  static int patientsPaid() { return patientsPaid_; }

  static void ResetStatics();

 private:
  static inline long long cashIn_ = 0;
  static inline long long patientCash_ = 0;
  static inline int patientsPaid_ = 0;
};

}  // namespace clinic
