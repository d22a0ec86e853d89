#pragma once

#include <string>

#include "tutorial/SwitchBlock.h"

namespace clinic {

// Holds the ordinary customers back (spawnCustomer: they may spawn; the spawner's switch)
// until its step.
class TutorialCustomerBlock : public ComponentOf<TutorialCustomerBlock, SwitchBlock> {
 public:
  // Authored.
  ScriptableBool* spawnCustomer = nullptr;

  std::string EventName() const override { return "CustomerBlock"; }
  std::string Description() const override { return "CustomerBlock"; }

 protected:
  ScriptableBool* Switch() const override { return spawnCustomer; }
};

}  // namespace clinic
