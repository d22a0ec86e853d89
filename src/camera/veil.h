#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Lays an overlay over a model: every shape and model renderer below the node (but
// `ignoreObject`) is drawn in its colour blended toward `veilMat`'s colour by that colour's
// alpha, glowing by `veilMat`'s emission on top of its own, until the overlay is taken off
// and each gets its own colour and glow back. The renderer has no extra material passes, so
// the overlay is this blend of the renderers' own colour and glow. With `selfActive` it is
// laid at the first frame.
class veil : public ComponentOf<veil> {
 public:
  struct Material {
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};  // alpha: how far toward the colour
    glm::vec3 emission{0.0f};
  };

  // Authored.
  Material veilMat;
  Ref<Component> ignoreObject;  // a renderer left untouched
  bool selfActive = false;

  bool isActive() const { return isActive_; }
  // The renderers the overlay lies on now.
  size_t SkinedMeshes() const { return models_.size(); }
  size_t meshes() const { return meshes_.size(); }

  // Lays the overlay (true) or takes it off (false); asking for the state it is in does
  // nothing.
  void Activate(bool active);

  void Start() override {
    if (selfActive) Activate(true);
  }

 private:
  struct MeshOwn {
    Ref<MeshRenderer> renderer;
    glm::vec4 color;
    glm::vec4 emission;
  };
  struct ModelOwn {
    Ref<ModelRenderer> renderer;
    glm::vec4 color;
    glm::vec3 emission;
  };

  Runtime<std::vector<MeshOwn>> meshes_;
  Runtime<std::vector<ModelOwn>> models_;
  Runtime<bool> isActive_ = false;
};

}  // namespace clinic
