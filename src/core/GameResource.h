#pragma once

#include <string>

#include "platform/scene/ScriptableObject.h"

namespace clinic {

// An app-level persisted value registered with the scene's GameResourceManager and
// looked up by its exact type.
class GameResource : public ScriptableObject {
 public:
  virtual int InitOrder() const { return 0; }
  virtual std::string PrefsKey() const = 0;
  virtual void ClearEvents() = 0;
  virtual void OnAwake() = 0;
};

}  // namespace clinic
