#pragma once

#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A short moment at an upgraded object: when the value it watches changes, the shop is put
// away, the camera goes to this node for 2 s (zoomed in halfway) and plays the effect as it
// arrives; then the shop comes back, if it was open.
class UpgradeEffect : public ComponentOf<UpgradeEffect> {
 public:
  ScriptableInt* targetValue_I = nullptr;
  ScriptableFloat* targetValue_F = nullptr;
  Ref<ParticleSystem> ps;

  static constexpr float kFocusSeconds = 2.0f;
  static constexpr float kEffectDelay = 0.3f;  // after the camera arrives

  void Start() override;
  void Changed();
  void PlayEffect();
  void ReopenShop();

  static void DeclareMethods(MethodTable& m) {
    m.Add<&UpgradeEffect::PlayEffect>("PlayEffect");
    m.Add<&UpgradeEffect::ReopenShop>("ReopenShop");
  }

 private:
  Runtime<bool> reopen_ = false;
};

}  // namespace clinic
