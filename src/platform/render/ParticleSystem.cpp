/*
 * Runs an effect's clocks and derives its particles from them on demand, so nothing is stored per
 * particle. Play rewinds both clocks; Update advances time_ while playing and sinceStop_
 * afterwards, until the effect is no longer alive. CollectParticles lets time_ bound the births
 * and adds sinceStop_ to it to age what was born.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

// Small, well spread pseudo-random numbers for the particles' directions; the game's seeded
// generator is not touched by effects.
float Hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1, both included.
  return static_cast<float>(n & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  particlesAlive_ = true;
  time_ = 0.0f;
  sinceStop_ = 0.0f;
  ++playCount_;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  sinceStop_ = 0.0f;
  if (clear) particlesAlive_ = false;
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (playing_) {
    time_ += dt;
    // Stop leaves time_ as it is, because CollectParticles still needs it to tell which particles
    // were born.
    if (!loop && time_ >= duration) Stop();
  } else if (particlesAlive_) {
    sinceStop_ += dt;
    // A particle lives one duration, so by now even one born at the moment of stopping has faded.
    if (sinceStop_ >= duration) particlesAlive_ = false;
  }
}

void ParticleSystem::CollectParticles(std::vector<Particle>& out) const {
  if (!isActiveAndEnabled() || !isAlive() || !(duration > 0.0f)) return;
  const glm::vec3 origin = transform().position();
  const float rate = std::max(emissionRate, 0.0f);
  // Rate 10 over 1 second gives 10 particles; rate 0 still gives one, and rate 100 is cut to 48,
  // all born in the first half of the cycle.
  const int count = std::clamp(static_cast<int>(std::ceil(rate * duration)), 1, kMaxParticles);
  const float emitted = time_;                                   // births happen up to here
  const float now = time_ + (playing_ ? 0.0f : sinceStop_.get());      // the particles' clock
  const float size = std::max(startSize, 0.05f);
  for (int k = 0; k < count; ++k) {
    const float born = rate > 0.0f ? static_cast<float>(k) / rate : 0.0f;
    if (!loop && (born > emitted || born >= duration)) continue;
    // A looping particle's latest birth at or before the emission clock (earlier cycles
    // count, so a fresh loop starts full).
    const float last = loop ? born + std::floor((emitted - born) / duration) * duration : born;
    // With duration 1, a looping particle born at 0.3 and a clock at 0.1, last is -0.7 and the age
    // 0.8.
    const float age = now - last;
    if (age < 0.0f || age >= duration) continue;
    const float life = age / duration;
    const float turn = 6.2831853f * Hash01(static_cast<uint32_t>(k) * 2u + 1u);
    const float reach = 0.5f + Hash01(static_cast<uint32_t>(k) * 2u + 2u);
    const glm::vec3 drift(std::cos(turn) * reach, 0.6f + 0.4f * reach, std::sin(turn) * reach);
    glm::vec4 color = startColor;
    color.w *= 0.85f * (1.0f - life);
    out.push_back(Particle{origin + drift * (life * size), color, size * (1.0f - 0.5f * life)});
  }
}

void ParticleSystem::PlayWithChildren() {
  std::vector<ParticleSystem*> all;
  gameObject().GetComponentsInChildren(all, true);
  for (ParticleSystem* p : all) p->Play();
}

void ParticleSystem::StopWithChildren(bool clear) {
  std::vector<ParticleSystem*> all;
  gameObject().GetComponentsInChildren(all, true);
  for (ParticleSystem* p : all) p->Stop(clear);
}

}  // namespace clinic
