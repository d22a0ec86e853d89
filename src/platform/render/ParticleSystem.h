#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/EnabledSet.h"

namespace clinic {

// A particle effect. Headless it keeps its play state and clock, and works out where its
// particles are (CollectParticles); the renderer draws them as soft round billboards (the
// ImageLibrary image named kImage, a built-in soft disc when there is none).
//
// The pattern is fixed, so the same clock gives the same picture: particle k of a cycle is
// born k / emissionRate seconds into it (at most kMaxParticles a cycle), drifts out and up
// from the node along its own direction, and lives one cycle, shrinking to half its size and
// fading out. A looping system shows its particles from the first frame as if it had been
// playing already. After Stop the particles alive carry on and fade; none are born.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  static constexpr const char* kImage = "Particle";
  static constexpr int kMaxParticles = 48;

  struct Particle {
    glm::vec3 position;  // world
    glm::vec4 color;     // startColor with the fade in alpha
    float size;          // world units across
  };

  // Every enabled ParticleSystem on an active object (drawing).
  static const std::vector<ParticleSystem*>& All() { return EnabledSet<ParticleSystem>::All(); }
  void OnEnable() override { EnabledSet<ParticleSystem>::Add(this); }
  void OnDisable() override { EnabledSet<ParticleSystem>::Remove(this); }

  // Authored.
  float duration = 1.0f;  // seconds of one cycle, a particle's life
  bool loop = false;
  bool playOnAwake = false;
  float startSize = 1.0f;  // world units across at birth
  glm::vec4 startColor{1.0f};
  float emissionRate = 10.0f;  // particles per second

  void Awake() override;
  void Update() override;

  void Play();
  // Stops emitting; with `clear` the particles alive vanish too.
  void Stop(bool clear = false);
  // The same for this system and every one below its node, active or not.
  void PlayWithChildren();
  void StopWithChildren(bool clear = false);
  void Clear() { particlesAlive_ = false; }

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  // Particles are still on screen (they fade for one cycle after emission stops).
  bool isAlive() const { return playing_ || particlesAlive_; }
  float time() const { return time_; }
  int playCount() const { return playCount_; }

  // Appends the particles alive now, in the order of their place in the cycle; nothing
  // while the system is not alive or not active and enabled.
  void CollectParticles(std::vector<Particle>& out) const;

 private:
  Runtime<bool> playing_ = false;
  Runtime<bool> particlesAlive_ = false;
  Runtime<float> time_ = 0.0f;
  Runtime<float> sinceStop_ = 0.0f;
  Runtime<int> playCount_ = 0;
};

}  // namespace clinic
