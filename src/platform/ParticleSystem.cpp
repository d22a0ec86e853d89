/*
 * Keeps an effect's play state: Play restarts the clock, Update stops a non-looping run after
 * `duration` seconds, and the particles then stay alive for another `duration` unless they were
 * cleared.
 */
#include "platform/ParticleSystem.h"

#include "platform/Time.h"

namespace clinic {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  particlesAlive_ = true;
  time_ = 0.0f;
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
    if (!loop && time_ >= duration) Stop();
  } else if (particlesAlive_) {
    sinceStop_ += dt;
    if (sinceStop_ >= duration) particlesAlive_ = false;
  }
}

}  // namespace clinic
