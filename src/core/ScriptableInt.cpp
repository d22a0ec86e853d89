#include "core/ScriptableInt.h"

#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"

namespace clinic {

void ScriptableInt::Load() {
  ValueChangeEvent.Clear();
  _value = SavedCount::Read(saveKey, defaultValue).value_or(defaultValue);
  SaveQueue::Cancel(*this);
  persisted_ = !saveKey.empty();
  // The value is in the store by the end of the frame (the default included), so that a
  // save event finds nothing left to write.
  Changed();
}

void ScriptableInt::Changed() {
  if (persisted_) SaveQueue::Queue(*this);
}

void ScriptableInt::Save() { Prefs::SetInt(saveKey, _value); }

void ScriptableInt::DeclareMethods(MethodTable& m) {
  m.Add<&ScriptableInt::SetValue>("SetValue");
  m.Add<&ScriptableInt::Load>("Load");
  m.Add<&ScriptableInt::Save>("Save");
}

}  // namespace clinic
