/*
 * Forwards static preference calls to the store that is current, falling back to an in-memory
 * store made on first use. Both pointers sit in a function-local static, so they are ready even
 * when another file's static initialisation gets here first. Prefs::Commit flushes the save queue
 * before it commits, because entries written after the commit would wait for the next one.
 */
#include "platform/store/Prefs.h"

#include <memory>

#include "platform/base/Statics.h"
#include "platform/store/SaveQueue.h"

namespace clinic {
namespace {

struct PrefsState {
  std::unique_ptr<PreferenceStore> fallback;  // the process-wide in-memory store
  PreferenceStore* current = nullptr;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

PreferenceStore& Fallback() {
  PrefsState& state = State();
  if (!state.fallback) state.fallback = PreferenceStore::InMemory();
  return *state.fallback;
}

// Destroys the old fallback, so references to it from Store() end here. A store passed to SetStore
// is only let go, since it is not owned.
void ResetPrefs() {
  PrefsState& state = State();
  state.fallback = PreferenceStore::InMemory();
  state.current = state.fallback.get();
}

[[maybe_unused]] const bool registered = Statics::Register(&ResetPrefs);

}  // namespace

void Prefs::SetStore(PreferenceStore* store) { State().current = store != nullptr ? store : &Fallback(); }

PreferenceStore& Prefs::Store() {
  PrefsState& state = State();
  if (state.current == nullptr) state.current = &Fallback();
  return *state.current;
}

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::Commit() {
  // What changed this frame goes into this commit.
  SaveQueue::Flush();
  Store().Commit();
}

}  // namespace clinic
