/*
 * Each glow takes a number from `glows_`, tags its renderers' entries in `lit_` with it, and
 * starts a routine that drives only the entries still bearing that number. A later glow takes a
 * renderer over by rewriting the tag, so the older routine passes over it without having to be
 * stopped. Disabling puts the own glows back and empties the shared list.
 */
#include "ui/GlowManager.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "platform/time/Time.h"

namespace clinic {

void GlowManager::Set(const Lit& lit, const glm::vec3& emission) {
  if (MeshRenderer* m = lit.mesh.get()) m->SetColor("_EmissionColor", glm::vec4(emission, 1.0f));
  if (ModelRenderer* m = lit.model.get()) m->emission = emission;
}

// Exactly one of `mesh` and `model` must be set: the own glow is read from `model` whenever `mesh`
// is null.
GlowManager::Lit& GlowManager::Take(MeshRenderer* mesh, ModelRenderer* model, int owner) {
  for (Lit& lit : lit_) {
    if ((mesh && lit.mesh.get() == mesh) || (model && lit.model.get() == model)) {
      lit.owner = owner;  // glowing already: its own glow stays the one from before
      return lit;
    }
  }
  Lit lit;
  lit.mesh = Ref<MeshRenderer>(mesh);
  lit.model = Ref<ModelRenderer>(model);
  lit.own = mesh ? glm::vec3(mesh->GetColor("_EmissionColor")) : model->emission;
  lit.owner = owner;
  lit_.push_back(lit);
  return lit_.back();
}

void GlowManager::Glow(const std::vector<MeshRenderer*>& meshes, GlowType type, float timeMultiplier) {
  const int owner = ++glows_;
  for (MeshRenderer* m : meshes) {
    if (m) Take(m, nullptr, owner);
  }
  Start(owner, type, timeMultiplier);
}

void GlowManager::Glow(const std::vector<ModelRenderer*>& models, GlowType type, float timeMultiplier) {
  const int owner = ++glows_;
  for (ModelRenderer* m : models) {
    if (m) Take(nullptr, m, owner);
  }
  Start(owner, type, timeMultiplier);
}

void GlowManager::Start(int owner, GlowType type, float timeMultiplier) {
  StartRoutine(Run(owner, type == GlowType::Fresnel ? fresnelGlow : colorGlow, timeMultiplier));
}

Routine GlowManager::Run(int owner, glm::vec3 colour, float timeMultiplier) {
  const float duration = glowCurve.LastKeyTime();
  float t = timeMultiplier > 0.0f ? 0.0f : duration;  // a glow that cannot advance ends at once
  while (t < duration) {
    // The clamp makes the last step land on the curve's end. With the default curve (last key at
    // 0.8) a multiplier of 2 ends the glow after 0.4 seconds.
    t = std::min(t + Time::deltaTime() * timeMultiplier, duration);
    const float strength = std::max(glowCurve.Evaluate(t), 0.0f);
    // The loop ends before the wait, because another glow may grow or shrink `lit_` while this one
    // is suspended.
    for (const Lit& lit : lit_) {
      if (lit.owner == owner) Set(lit, lit.own + colour * strength);
    }
    co_await NextFrame{};
  }
  auto& lit = lit_;
  for (const Lit& l : lit) {
    if (l.owner == owner) Set(l, l.own);
  }
  // Entries whose renderer is gone are dropped too, whichever glow they belonged to.
  std::erase_if(lit, [owner](const Lit& l) { return l.owner == owner || (!l.mesh && !l.model); });
}

void GlowManager::OnDisable() {
  for (const Lit& l : lit_) Set(l, l.own);
  lit_.clear();
}

}  // namespace clinic
