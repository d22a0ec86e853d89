/*
 * The override runs wherever CountDown is called, including from Play and PlayOneTimeUse.
 */
#include "core/ParticlePool_animated.h"

namespace clinic {

void ParticlePool_animated::CountDown() {
  ParticlePool::CountDown();
  if (Animation* a = anim.get()) a->Play();
}

}  // namespace clinic
