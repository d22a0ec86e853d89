#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "platform/animation/IColorTarget.h"

namespace clinic {

// The shapes models are made of.
enum class PrimitiveShape : uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Cone };

// A drawn shape on its node: a primitive of `size` (unit shapes are 1 across, 1 high)
// centred at `offset` in the node's space, with a material of named properties. Headless it
// holds state; the renderer draws every enabled one on an active object.
class MeshRenderer : public ComponentOf<MeshRenderer>, public IColorTarget {
 public:
  // Authored.
  PrimitiveShape shape = PrimitiveShape::Box;
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  bool castShadows = true;
  bool receiveShadows = true;
  // A floor laid in square tiles this many metres across (to a quarter metre, at most 8), in
  // two shades with grout lines between; 0 is a plain surface.
  float tiles = 0.0f;

  // The material: "_Color" is the main colour; other names are free (e.g. "_EmissionColor",
  // "_Glow", "_Offset").
  glm::vec4 GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const glm::vec4& value);
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  bool HasProperty(std::string_view property) const;
  // The offset of a texture property ("_MainTex"), for scrolling surfaces; (0, 0) until set.
  glm::vec2 GetTextureOffset(std::string_view texture) const;
  void SetTextureOffset(std::string_view texture, const glm::vec2& offset);

  glm::vec4 GetColor() const override { return GetColor("_Color"); }
  void SetColor(const glm::vec4& color) override { SetColor("_Color", color); }

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled renderer on an active object, in the order they were enabled (drawing).
  static const std::vector<MeshRenderer*>& All();
  static void ResetStatics();

 private:
  struct Property {
    std::string name;
    glm::vec4 value;
  };
  Property* Find(std::string_view name);
  const Property* Find(std::string_view name) const;

  struct TextureOffset {
    std::string texture;
    glm::vec2 offset;
  };

  std::vector<Property> properties_{{"_Color", glm::vec4(1.0f)}};
  std::vector<TextureOffset> textureOffsets_;
  Runtime<int32_t> drawIndex_ = -1;
};

}  // namespace clinic
