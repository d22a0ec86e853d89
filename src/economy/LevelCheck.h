#pragma once

#include "core/ScriptableInt.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/interface/Text.h"

namespace clinic {

class Collider;

// A lock warning at a zone that needs a player level: stepping in below the level shows
// the warning, stepping out hides it. It blocks nothing itself. A trigger relay passes its
// bodies to TriggerEnter and TriggerExit (BindMethod); call lists reach them by name.
class LevelCheck : public ComponentOf<LevelCheck> {
 public:
  // Authored.
  Ref<GameObject> lock_anim;  // the warning, shown or hidden
  Ref<Text> level_txt;        // shows requiredLevel
  int requiredLevel = 1;
  ScriptableInt* playerLvl = nullptr;

  void Start() override;

  // Whoever steps in or out: the warning is the same for every body.
  void TriggerEnter(Collider& /*body*/) { TriggerEnter(); }
  void TriggerExit(Collider& /*body*/) { TriggerExit(); }
  void TriggerEnter();
  void TriggerExit();

  static void DeclareMethods(MethodTable& m) {
    m.Add<static_cast<void (LevelCheck::*)()>(&LevelCheck::TriggerEnter)>("TriggerEnter");
    m.Add<static_cast<void (LevelCheck::*)()>(&LevelCheck::TriggerExit)>("TriggerExit");
  }
};

}  // namespace clinic
