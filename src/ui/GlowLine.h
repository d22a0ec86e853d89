#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

// A band of light that sweeps once across a thing, corner to corner on the screen, over
// `Duration` seconds.
//
// The renderer draws a part in one colour with one glow, so the band is made of the
// thing's renderers: each lights up (its emission raised by up to `glowColor`) while the
// band's diagonal line passes over its place on the screen, then goes back to its own
// glow. A thing of many parts shows a travelling band; a single model shows one pulse.
//
// The sweep also keeps the two values a glow shader reads, in `Glowmat`: "_ScreenBound",
// the rectangle on the screen of the box around all the thing's parts (taken when the
// sweep starts) as (min x, max x, min y, max y) in viewport units,
// (0, 0, 0, 0) between sweeps; and the offset of "_GlowTex", which runs from (1, −1) to
// (−1, 1) during a sweep. The band's place along the diagonal is (1 − offset.x) / 2.
//
// A sweep started while one runs takes over from it. Disabling the component ends the
// sweep and gives every renderer its own glow back. The Space key starts a sweep too.
class GlowLine : public ComponentOf<GlowLine> {
 public:
  struct Material {
    glm::vec4 ScreenBound{0.0f};
    glm::vec2 GlowTexOffset{0.0f};
  };

  // Authored.
  bool IncludeChildren = false;
  float Duration = 1.0f;                    // seconds
  glm::vec3 glowColor{1.0f, 0.95f, 0.75f};  // the band's light at its middle
  float bandWidth = 0.3f;                   // half the band, in fractions of the diagonal

  const Material& Glowmat() const { return glowmat_; }
  bool sweeping() const { return static_cast<bool>(sweep_); }
  size_t rendererCount() const { return meshes_.size() + models_.size(); }

  // Starts a sweep.
  void Glow();
  // The rectangle of a world box (centre ± extents) on the main camera's view, as
  // (min x, max x, min y, max y) in viewport units; zero without a camera.
  static glm::vec4 ScreenRect(const glm::vec3& centre, const glm::vec3& extents);

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&GlowLine::Glow>("Glow"); }

 private:
  struct Lit {
    Ref<MeshRenderer> mesh;
    Ref<ModelRenderer> model;
    glm::vec3 own{0.0f};
  };
  Routine Sweep();
  void Reset();
  void Restore();
  void Bounds(const Lit& lit, glm::vec3& centre, glm::vec3& extents) const;
  static void SetGlow(const Lit& lit, const glm::vec3& emission);

  Runtime<std::vector<Ref<MeshRenderer>>> meshes_;
  Runtime<std::vector<Ref<ModelRenderer>>> models_;
  Runtime<std::vector<Lit>> lit_;  // the renderers of the running sweep with their own glow
  Runtime<Material> glowmat_;
  Runtime<RoutineHandle> sweep_;
};

}  // namespace clinic
