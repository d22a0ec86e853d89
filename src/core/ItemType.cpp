#include "core/ItemType.h"

#include "platform/store/Prefs.h"

namespace clinic {

std::string ItemType::KeyFor(std::string_view prefix) const {
  std::string key(prefix);
  key += Name;
  return key;
}

bool ItemType::Load(std::string_view prefix, int& count) const {
  const std::string key = KeyFor(prefix);
  if (!Prefs::HasKey(key)) {
    count = 0;
    return false;
  }
  // A text entry (or one out of the int range) reads as -1: damaged, like a negative one.
  count = Prefs::GetInt(key, -1);
  if (count < 0) {  // a damaged entry: no amount is ever negative
    count = 0;
    return false;
  }
  return count > 0 || !TakeSpace;
}

void ItemType::Save(std::string_view prefix, int count) const { Prefs::SetInt(KeyFor(prefix), count); }

}  // namespace clinic
