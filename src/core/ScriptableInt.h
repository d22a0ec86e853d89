#pragma once

#include <string>

#include "core/ILoadable.h"
#include "core/ScriptableValue.h"
#include "platform/scene/Runtime.h"
#include "platform/store/SaveQueue.h"

namespace clinic {

// A shared int that can be kept in the preference store under its own key, one value for
// the whole game (no world prefix). Once loaded, every change is written at the end of the
// frame in which it happens.
class ScriptableInt : public AssetOf<ScriptableInt, ScriptableValue<int>>, public ILoadable, public SaveQueue::Saver {
 public:
  std::string saveKey;
  int defaultValue = 0;

  const std::string& Key() const { return saveKey; }

  // Drops every listener, then takes the stored value (or defaultValue when there is
  // none) without notifying. Components subscribe after loading. A damaged entry (not a
  // whole number, negative) reads as defaultValue and is rewritten so.
  void Load() override;
  void Save() override;
  void WriteSaved() override { Save(); }

  static void DeclareMethods(MethodTable& m);

 protected:
  void Changed() override;

 private:
  Runtime<bool> persisted_ = false;
};

}  // namespace clinic
