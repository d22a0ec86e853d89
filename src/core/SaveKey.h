#pragma once

#include <string>

#include "core/LevelLoad.h"
#include "platform/scene/Component.h"

namespace clinic {

// Produces the store key of the object it sits on.
class SaveKey : public ComponentOf<SaveKey> {
 public:
  virtual std::string GetKey() const = 0;

 protected:
  static const std::string& Level() { return LevelLoad::WorldKey; }
};

}  // namespace clinic
