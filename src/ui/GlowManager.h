#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/AnimationCurve.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/time/Routine.h"

namespace clinic {

enum class GlowType : uint8_t { Color = 0, Fresnel = 1 };

// Makes things light up for a moment (an upgraded machine, a new worker): each given
// renderer glows in the type's colour, its strength following `glowCurve` over time, and
// gets its own glow back exactly when the curve ends. A renderer asked to glow again while
// it glows follows the newer glow from then on; one destroyed meanwhile is skipped.
class GlowManager : public ComponentOf<GlowManager> {
 public:
  static inline SingleInstance<GlowManager> Instance;

  // Authored.
  AnimationCurve glowCurve = AnimationCurve::Smooth({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.8f, 0.0f}});
  glm::vec3 colorGlow{1.0f, 0.92f, 0.55f};    // a warm flash
  glm::vec3 fresnelGlow{0.55f, 0.85f, 1.0f};  // a cool sheen

  void Glow(const std::vector<MeshRenderer*>& meshes, GlowType type, float timeMultiplier = 1.0f);
  void Glow(const std::vector<ModelRenderer*>& models, GlowType type, float timeMultiplier = 1.0f);
  // Renderers glowing now.
  size_t glowing() const { return lit_.size(); }

  void Awake() override { Instance.Claim(*this); }
  void OnDisable() override;

 private:
  struct Lit {
    Ref<MeshRenderer> mesh;
    Ref<ModelRenderer> model;
    glm::vec3 own{0.0f};  // its glow before any of ours
    int owner = 0;        // the glow that drives it
  };
  Lit& Take(MeshRenderer* mesh, ModelRenderer* model, int owner);
  void Start(int owner, GlowType type, float timeMultiplier);
  Routine Run(int owner, glm::vec3 colour, float timeMultiplier);
  static void Set(const Lit& lit, const glm::vec3& emission);

  Runtime<std::vector<Lit>> lit_;
  Runtime<int> glows_ = 0;
};

}  // namespace clinic
