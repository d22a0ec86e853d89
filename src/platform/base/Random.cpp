#include "platform/base/Random.h"

#include <cmath>
#include <numbers>

#include "platform/base/Statics.h"

namespace clinic {
namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr Random::State StateForSeed(uint64_t seed) {
  uint64_t x = seed;
  Random::State s{};
  for (uint64_t& word : s) word = SplitMix64(x);
  return s;
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kTopBitsMax = 16777215.0f;  // 2^24 - 1
constexpr float kTopBitsScale = 1.0f / 16777216.0f;  // 2^-24

// Constant-initialised, so draws made while other statics are still being constructed
// already see the seed-0 state.
constinit Random::State gState = StateForSeed(0);

// The top 24 bits of a draw: the best-mixed bits of xoshiro256**, and exactly what a float
// mantissa holds.
uint32_t Next24() { return static_cast<uint32_t>(Random::NextU64() >> 40); }

}  // namespace

const bool Random::registered_ = Statics::Register(&Random::ResetStatics);

void Random::ResetStatics() { InitState(0); }

void Random::InitState(uint64_t seed) { gState = StateForSeed(seed); }

uint64_t Random::NextU64() {
  State& s = gState;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span =
      static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
  // Draws below `threshold` would favour the low residues; 2^64 mod span of them are
  // rejected, which for any int span is at most one draw in 2^32.
  const uint64_t threshold = (0 - span) % span;
  uint64_t x = NextU64();
  while (x < threshold) x = NextU64();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(x % span));
}

float Random::Value() { return static_cast<float>(Next24()) / kTopBitsMax; }

float Random::Value01Exclusive() { return static_cast<float>(Next24()) * kTopBitsScale; }

float Random::Range(float min, float max) {
  const float v = Value();
  // The end points are returned exactly; in between, double precision keeps even the widest
  // float ranges from overflowing.
  if (v <= 0.0f) return min;
  if (v >= 1.0f) return max;
  const double d = static_cast<double>(min) + (static_cast<double>(max) - min) * v;
  const float lo = std::fmin(min, max);
  const float hi = std::fmax(min, max);
  return std::fmin(std::fmax(static_cast<float>(d), lo), hi);
}

glm::vec3 Random::OnUnitSphere() {
  // Uniform height and uniform longitude give a uniform surface point (Archimedes).
  const double z = 2.0 * static_cast<double>(Value()) - 1.0;
  const double phi = kTwoPi * static_cast<double>(Value01Exclusive());
  const double r = std::sqrt(std::fmax(0.0, 1.0 - z * z));
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
          static_cast<float>(z)};
}

glm::vec3 Random::InsideUnitSphere() {
  const glm::vec3 direction = OnUnitSphere();
  return direction * static_cast<float>(std::cbrt(static_cast<double>(Value())));
}

glm::vec2 Random::InsideUnitCircle() {
  const double phi = kTwoPi * static_cast<double>(Value01Exclusive());
  const double r = std::sqrt(static_cast<double>(Value()));
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

glm::quat Random::RotationUniform() {
  // Shoemake's subgroup algorithm: uniform over the rotation group.
  const double u1 = Value();
  const double a = kTwoPi * static_cast<double>(Value01Exclusive());
  const double b = kTwoPi * static_cast<double>(Value01Exclusive());
  const double s1 = std::sqrt(1.0 - u1);
  const double s2 = std::sqrt(u1);
  const glm::quat q(static_cast<float>(s2 * std::cos(b)),  // w
                    static_cast<float>(s1 * std::sin(a)),  // x
                    static_cast<float>(s1 * std::cos(a)),  // y
                    static_cast<float>(s2 * std::sin(b)));  // z
  return glm::normalize(q);
}

Random::State Random::GetState() { return gState; }

void Random::SetState(const State& state) {
  if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
    InitState(0);
    return;
  }
  gState = state;
}

}  // namespace clinic
