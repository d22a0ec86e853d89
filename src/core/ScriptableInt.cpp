#include "core/ScriptableInt.h"

#include "platform/store/Prefs.h"

namespace clinic {

void ScriptableInt::Load() {
  ValueChangeEvent.Clear();
  _value = Prefs::HasKey(saveKey) ? Prefs::GetInt(saveKey, defaultValue) : defaultValue;
}

void ScriptableInt::Save() { Prefs::SetInt(saveKey, _value); }

void ScriptableInt::DeclareMethods(MethodTable& m) {
  m.Add<&ScriptableInt::SetValue>("SetValue");
  m.Add<&ScriptableInt::Load>("Load");
  m.Add<&ScriptableInt::Save>("Save");
}

}  // namespace clinic
