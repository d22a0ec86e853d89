#pragma once

#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"

namespace clinic {

// Publishes its own node in a shared transform while it exists.
class ScriptTransformSet : public ComponentOf<ScriptTransformSet> {
 public:
  ScriptableTransform* target = nullptr;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clinic
