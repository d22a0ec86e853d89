#include "core/ItemType.h"

#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"

namespace clinic {

std::string ItemType::KeyFor(std::string_view prefix) const {
  std::string key(prefix);
  key += Name;
  return key;
}

bool ItemType::Load(std::string_view prefix, int& count) const {
  // A damaged entry (text, negative, past the range) counts as 0 held, and is rewritten so.
  const std::optional<int> stored = SavedCount::Read(KeyFor(prefix), 0);
  count = stored.value_or(0);
  return stored && (count > 0 || !TakeSpace);
}

void ItemType::Save(std::string_view prefix, int count) const { Prefs::SetInt(KeyFor(prefix), count); }

}  // namespace clinic
