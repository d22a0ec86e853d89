/*
 * Keeps one ordered list of reset callbacks, plain or bound to a holder object, and runs through
 * it on request.
 */
#include "platform/base/Statics.h"

#include <algorithm>
#include <vector>

namespace clinic {
namespace {
// Either fn or holderFn is set, and ResetAll tests fn to choose.
struct Entry {
  Statics::ResetFn fn = nullptr;
  Statics::ResetHolderFn holderFn = nullptr;
  void* holder = nullptr;
};

// Never destroyed: holders that are statics themselves unregister during exit, in any
// order.
std::vector<Entry>& Registry() {
  static auto* fns = new std::vector<Entry>;
  return *fns;
}
}  // namespace

bool Statics::Register(ResetFn fn) {
  Registry().push_back(Entry{fn, nullptr, nullptr});
  return true;
}

void Statics::Register(ResetHolderFn fn, void* holder) { Registry().push_back(Entry{nullptr, fn, holder}); }

void Statics::Unregister(void* holder) {
  std::erase_if(Registry(), [holder](const Entry& e) { return e.holder == holder; });
}

void Statics::ResetAll() {
  auto& entries = Registry();
  // Indexing and copying the entry keep the loop valid if a callback registers another and the
  // vector reallocates.
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry e = entries[i];
    if (e.fn) {
      e.fn();
    } else {
      e.holderFn(e.holder);
    }
  }
}

}  // namespace clinic
