#include "core/ItemType.h"

#include "platform/Prefs.h"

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
  count = Prefs::GetInt(key, 0);
  if (count < 0) {  // a damaged entry: no amount is ever negative
    count = 0;
    return false;
  }
  return count > 0 || !TakeSpace;
}

void ItemType::Save(std::string_view prefix, int count) const { Prefs::SetInt(KeyFor(prefix), count); }

}  // namespace clinic
