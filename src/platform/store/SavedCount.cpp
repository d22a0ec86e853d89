#include "platform/store/SavedCount.h"

#include <iostream>
#include <string>

#include "platform/store/Prefs.h"

namespace clinic {

std::optional<int> SavedCount::Read(std::string_view key, int repair, int most) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  // The store reads anything but an int as the default: no int is both INT_MIN and
  // INT_MAX, so an entry that gives back each default in turn holds no readable int.
  const int low = Prefs::GetInt(key, INT_MIN);
  const bool readable = low != INT_MIN || Prefs::GetInt(key, INT_MAX) != INT_MAX;
  if (readable && low >= 0 && low <= most) return low;
  std::string held = readable ? std::to_string(low) : Prefs::GetString(key, "");
  if (!readable && held.empty()) held = "something that is not a whole number";
  if (held.size() > 40) held = held.substr(0, 40) + "...";
  std::cerr << "Saved value " << key << " is damaged (" << held << "); it is set to " << repair << "\n";
  Prefs::SetInt(key, repair);
  return repair;
}

}  // namespace clinic
