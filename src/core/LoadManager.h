#pragma once

#include <vector>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// One per scene: loads the listed persisted shared assets when the scene is created,
// saves them on every save event, and fills the pools of the listed templates at the
// first frame.
class LoadManager : public ComponentOf<LoadManager> {
 public:
  // Assets that can be loaded and saved take part; others are skipped.
  std::vector<ScriptableObject*> tagetScriptables;
  std::vector<Ref<PooledMonobehaviour>> prefabPreloads;

  void Awake() override;
  void Start() override;

  void Save();

  static void DeclareMethods(MethodTable& m) { m.Add<&LoadManager::Save>("Save"); }
};

}  // namespace clinic
