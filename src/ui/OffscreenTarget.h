#pragma once

#include "core/ScriptableTransformList.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Puts its node on a shared list of screen-edge arrow targets while it is enabled on an
// active object, and takes it off again when disabled or destroyed (a pooled pack of trash
// that comes and goes, a tutorial goal). `icon`, when set, is shown on the node's arrow.
// Without a list it uses the shared "OffscreenTargets" list of the asset registry.
class OffscreenTarget : public ComponentOf<OffscreenTarget> {
 public:
  // Authored.
  ScriptableTransformList* targets = nullptr;
  Ref<const Sprite> icon;

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScriptableTransformList* List();
};

}  // namespace clinic
