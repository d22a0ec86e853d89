#pragma once

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace clinic {

// The game's one random generator. Every random draw of gameplay goes through here, so a
// seed fixes the whole game: the same seed and the same inputs replay the same session on
// any machine. The generator is xoshiro256** seeded through splitmix64, written out here
// rather than taken from the standard library, whose engines and distributions differ
// between implementations.
//
// Before the first InitState the generator is in the state of InitState(0), and the
// Statics reset brings it back there. Not thread-safe: gameplay draws from the main thread.
//
// Integer ranges exclude their upper end; float ranges include both ends.
class Random {
 public:
  using State = std::array<uint64_t, 4>;

  // Seeds the generator; any seed is fine (0 included).
  static void InitState(uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive), without modulo bias. Returns
  // minInclusive when maxExclusive <= minInclusive (and then draws nothing).
  static int Range(int minInclusive, int maxExclusive);

  // Uniform float between min and max, both ends included (min > max is allowed and gives a
  // value between the two).
  static float Range(float min, float max);

  // Uniform float in [0, 1], both ends included: 24 random bits / (2^24 - 1).
  static float Value();

  // Uniform float in [0, 1): 24 random bits / 2^24. A plain function, so it can be handed to
  // code that takes a float(*)() (the navigation library's random point queries).
  static float Value01Exclusive();

  // The next raw 64 bits.
  static uint64_t NextU64();

  // Uniform point on the unit sphere's surface (length 1).
  static glm::vec3 OnUnitSphere();
  // Uniform point inside the unit ball (length <= 1).
  static glm::vec3 InsideUnitSphere();
  // Uniform point inside the unit disc (length <= 1).
  static glm::vec2 InsideUnitCircle();
  // Uniformly distributed rotation (unit quaternion).
  static glm::quat RotationUniform();

  // The full generator state, for saving a replay point and restoring it later.
  static State GetState();
  // Restores a state from GetState. The all-zero state cannot produce random numbers and is
  // replaced by the state of InitState(0).
  static void SetState(const State& state);

 private:
  // Statics reset: back to InitState(0).
  static void ResetStatics();
  static const bool registered_;
};

}  // namespace clinic
