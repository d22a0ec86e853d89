#pragma once

#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Draws a guide line from a published target point to the player.
class PlayerHelper : public ComponentOf<PlayerHelper> {
 public:
  ScriptableTransform* targetPoint = nullptr;

  LineRenderer* line() const { return line_.get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Runtime<Ref<LineRenderer>> line_;
};

}  // namespace clinic
