#pragma once

#include "core/ParticlePool.h"
#include "platform/animation/Animation.h"

namespace clinic {

// A pooled effect that also plays a clip when its countdown starts.
class ParticlePool_animated : public ComponentOf<ParticlePool_animated, ParticlePool> {
 public:
  Ref<Animation> anim;

  void CountDown() override;
};

}  // namespace clinic
