#pragma once

#include <vector>

#include "core/ScriptableInt.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Scenery that grows with a level: entry i of upgradeObjects shows exactly while the level
// is at least i (entry 0 always).
class VisualUpgrade : public ComponentOf<VisualUpgrade> {
 public:
  ScriptableInt* level = nullptr;
  std::vector<Ref<GameObject>> upgradeObjects;

  void Start() override;
  void Refresh(int value);
};

}  // namespace clinic
