#pragma once

#include <string>

#include "core/SaveKey.h"

namespace clinic {

// An authored key, optionally after the world key.
class SaveKey_Manual : public ComponentOf<SaveKey_Manual, SaveKey> {
 public:
  bool useWorldLevel = false;
  std::string CustomKey;

  std::string GetKey() const override { return (useWorldLevel ? Level() : std::string()) + CustomKey; }
};

}  // namespace clinic
