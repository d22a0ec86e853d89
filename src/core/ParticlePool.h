#pragma once

#include "core/PooledMonobehaviour.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Ref.h"

namespace clinic {

// A pooled particle effect. It goes home by Finish, not by being disabled, and stays
// active while it waits (its stopped effect shows nothing).
class ParticlePool : public ComponentOf<ParticlePool, PooledMonobehaviour> {
 public:
  Ref<ParticleSystem> Particle;
  float ParticleDuration = 1.0f;

  void ObjectInitiated() override;
  void OnDisable() override {}

  // Schedules Finish after ParticleDuration seconds.
  virtual void CountDown();
  // Stops the effect and goes home. An instance already home is left alone, and pending
  // Finish calls of the same use are dropped, so a second CountDown cannot end a later use.
  void Finish();
  // Re-parents under `target` at its origin, unrotated and unscaled.
  void Attach(Transform* target);
  void SetForward(const glm::vec3& direction);
  void PlayOneTimeUse();

  // Called on the template: plays an instance at world position `pos`, scaled to `size`
  // (the template's scale x when negative); with `Auto` it finishes by itself.
  ParticlePool* Play(const glm::vec3& pos, float size = -1.0f, bool Auto = true);

  static void DeclareMethods(MethodTable& m);

 private:
  Ref<ObjectPool> pool_;  // cached on the template by the first Play
};

}  // namespace clinic
