#pragma once

#include <string>
#include <string_view>

#include "platform/store/PreferenceStore.h"

namespace clinic {

// The preference store as gameplay code sees it: static calls that forward to the current
// store. The application points it at the player's file store at start-up; until then, and
// after SetStore(nullptr), it uses one process-wide in-memory store. The statics reset
// points it at a fresh, empty in-memory store.
class Prefs {
 public:
  // The store to forward to; it must outlive its use here. nullptr returns to the
  // process-wide in-memory store.
  static void SetStore(PreferenceStore* store);
  static PreferenceStore& Store();

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  // Has the saved things that changed write their entries (SaveQueue), then commits.
  static void Commit();
};

}  // namespace clinic
