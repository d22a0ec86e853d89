/*
 * Activate(true) gathers the renderers below the node, stores each one's own colour and glow, and
 * overwrites them with veiled values. Activate(false) writes the stored values back and empties
 * the lists, so a colour set by other code in between is lost.
 */
#include "camera/veil.h"

#include <glm/common.hpp>

#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

// Appends matches from the node itself as well as from its whole subtree, each parent before its
// children.
template <class T>
void Below(const Transform& node, std::vector<T*>& out) {
  for (const auto& c : node.gameObject().components()) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (const Transform* child : node.children()) Below(*child, out);
}

// The overlay's alpha is only the mixing weight; the result keeps its own alpha. Red 0.2 under an
// overlay of red 1.0 and alpha 0.5 becomes 0.6.
glm::vec4 Blend(const glm::vec4& own, const glm::vec4& over) {
  return glm::vec4(glm::mix(glm::vec3(own), glm::vec3(over), over.w), own.w);
}

}  // namespace

void veil::Activate(bool active) {
  // Laying the overlay twice would store already veiled colours as the renderers' own.
  if (active == isActive_) return;
  isActive_ = active;
  if (active) {
    std::vector<MeshRenderer*> shapes;
    std::vector<ModelRenderer*> models;
    Below(transform(), shapes);
    Below(transform(), models);
    const Component* ignored = ignoreObject.get();
    for (MeshRenderer* r : shapes) {
      if (r == ignored) continue;
      meshes_.push_back(MeshOwn{Ref<MeshRenderer>(r), r->GetColor("_Color"), r->GetColor("_EmissionColor")});
      r->SetColor("_Color", Blend(r->GetColor("_Color"), veilMat.color));
      r->SetColor("_EmissionColor", r->GetColor("_EmissionColor") + glm::vec4(veilMat.emission, 0.0f));
    }
    for (ModelRenderer* r : models) {
      if (r == ignored) continue;
      models_.push_back(ModelOwn{Ref<ModelRenderer>(r), r->color, r->emission});
      r->color = Blend(r->color, veilMat.color);
      r->emission += veilMat.emission;
    }
    return;
  }
  for (const ModelOwn& own : models_) {
    // A renderer destroyed under the overlay is skipped.
    if (ModelRenderer* r = own.renderer.get()) {
      r->color = own.color;
      r->emission = own.emission;
    }
  }
  for (const MeshOwn& own : meshes_) {
    if (MeshRenderer* r = own.renderer.get()) {
      r->SetColor("_Color", own.color);
      r->SetColor("_EmissionColor", own.emission);
    }
  }
  models_.clear();
  meshes_.clear();
}

}  // namespace clinic
