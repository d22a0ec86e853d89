#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class GameObject;
class MeshRenderer;
class ParticleSystem;

// The zombie's change on its bed: a glow rises over the zombie model, the models swap in
// a burst, and after a short pause the glow fades from the person model. The glow is the
// colour `glowColor` added to the emission of every renderer of both models, so the glow
// that rises on the zombie is the one that fades on the person.
class CharSwap : public ComponentOf<CharSwap> {
 public:
  static constexpr float kFadeTime = 0.75f;
  static constexpr float kSwapPause = 0.3f;
  static constexpr const char* colName = "_EmissionColor";

  // Authored.
  glm::vec4 glowColor{1.0f, 0.95f, 0.6f, 1.0f};  // the glow at full strength (rgb)
  Ref<GameObject> firstChar;                      // shown before the change (the zombie)
  Ref<GameObject> SwapChar;                       // shown after it (the person)
  Ref<ParticleSystem> ps;                         // the burst at the swap

  // The glow colour; its alpha is the glow's strength now (0 to 1).
  Runtime<glm::vec4> col{0.0f};

  // Starts the change (a change in progress is dropped): `SwapEvent` when the models swap,
  // `FinishEvent` when the glow has faded from the person.
  void Swap(std::function<void()> FinishEvent, std::function<void()> SwapEvent);
  bool swapping() const { return IsRunning(running_); }
  float glow() const { return static_cast<const glm::vec4&>(col).w; }

  void Start() override { Prepare(); }

 private:
  struct Tint {
    Ref<MeshRenderer> renderer;
    glm::vec4 base{0.0f};
  };
  void Prepare();
  void SetGlow(float alpha);
  Routine Change(std::function<void()> finish, std::function<void()> swapped);

  Runtime<std::vector<Tint>> tints_;
  Runtime<bool> prepared_ = false;
  Runtime<RoutineHandle> running_;
};

}  // namespace clinic
