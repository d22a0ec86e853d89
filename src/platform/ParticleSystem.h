#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/EnabledSet.h"

namespace clinic {

// A particle effect. Headless it keeps its play state and clock; the renderer draws its
// particles from these values.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // Every enabled ParticleSystem on an active object (drawing).
  static const std::vector<ParticleSystem*>& All() { return EnabledSet<ParticleSystem>::All(); }
  void OnEnable() override { EnabledSet<ParticleSystem>::Add(this); }
  void OnDisable() override { EnabledSet<ParticleSystem>::Remove(this); }

  // Authored.
  float duration = 1.0f;  // seconds of one cycle
  bool loop = false;
  bool playOnAwake = false;
  float startSize = 1.0f;
  float emissionRate = 10.0f;  // particles per second

  void Awake() override;
  void Update() override;

  void Play();
  // Stops emitting; with `clear` the particles alive vanish too.
  void Stop(bool clear = false);
  void Clear() { particlesAlive_ = false; }

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  // Particles are still on screen (they fade for one cycle after emission stops).
  bool isAlive() const { return playing_ || particlesAlive_; }
  float time() const { return time_; }
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  bool particlesAlive_ = false;
  float time_ = 0.0f;
  float sinceStop_ = 0.0f;
  int playCount_ = 0;
};

}  // namespace clinic
