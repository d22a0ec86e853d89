#pragma once

#include <typeinfo>
#include <vector>

#include "core/Cash.h"
#include "core/LevelNumber.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// Registers the game resources at creation (sorted by InitOrder, then field order) and
// clears their listeners when it goes.
class GameResourceManager : public ComponentOf<GameResourceManager> {
 public:
  Cash* cash = nullptr;
  LevelNumber* levelNumber = nullptr;
  std::vector<GameResource*> dataSources;

  static inline SingleInstance<GameResourceManager> Instance;

  void Awake() override;
  void OnDestroy() override;

  // The first registered resource whose type is exactly `type`, or nullptr.
  static GameResource* FindEventByType(const std::type_info& type);
};

}  // namespace clinic
