#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/IColorTarget.h"
#include "platform/render/Model.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnabledSet.h"

namespace clinic {

// Shows a Model on its node: every part placed by the node's transform, coloured by the
// part's colour × its tint (when it has one) × `color`, glowing by `emission`. An alpha of 0
// in `color` hides the model; between 0 and 1 it is drawn see-through. Headless it only
// holds state: the model is neither authored nor drawn.
class ModelRenderer : public ComponentOf<ModelRenderer>, public IColorTarget {
 public:
  static const std::vector<ModelRenderer*>& All() { return EnabledSet<ModelRenderer>::All(); }
  void OnEnable() override { EnabledSet<ModelRenderer>::Add(this); }
  void OnDisable() override { EnabledSet<ModelRenderer>::Remove(this); }

  const Model* model = nullptr;
  std::array<glm::vec4, Model::kTints> tints{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
  glm::vec4 color{1.0f};
  glm::vec3 emission{0.0f};
  bool castShadows = true;
  bool receiveShadows = true;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& value) override { color = value; }
};

}  // namespace clinic
