#pragma once

#include <string>

#include "tutorial/SwitchBlock.h"

namespace clinic {

// Holds the litter back (canSpawn: trash may spawn) until its step.
class TrashSpawnBlock : public ComponentOf<TrashSpawnBlock, SwitchBlock> {
 public:
  // Authored.
  ScriptableBool* canSpawn = nullptr;

  std::string EventName() const override { return "enable trash"; }
  std::string Description() const override { return ""; }

 protected:
  ScriptableBool* Switch() const override { return canSpawn; }
};

}  // namespace clinic
