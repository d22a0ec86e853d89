/*
 * Keeps the list of enabled renderers and each renderer's material values. OnEnable appends to the
 * list and OnDisable removes, while the getters and setters look entries up by name, one after
 * another, and a setter adds the name it doesn't find.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/base/Statics.h"

namespace clinic {
namespace {
std::vector<MeshRenderer*>& Drawn() {
  // Made on first use, so it is ready however early in start-up it is asked for.
  static std::vector<MeshRenderer*> drawn;
  return drawn;
}
const bool kRenderersReset = Statics::Register(&MeshRenderer::ResetStatics);
}  // namespace

void MeshRenderer::ResetStatics() { Drawn().clear(); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Drawn(); }

void MeshRenderer::OnEnable() {
  drawIndex_ = static_cast<int32_t>(Drawn().size());
  Drawn().push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& drawn = Drawn();
  auto it = std::find(drawn.begin(), drawn.end(), this);
  // Erasing moves the later entries down and keeps them in the order they were enabled.
  if (it != drawn.end()) drawn.erase(it);
  drawIndex_ = -1;
}

// The pointer is good only until SetColor adds a new name, which may move the properties.
MeshRenderer::Property* MeshRenderer::Find(std::string_view name) {
  for (Property& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const MeshRenderer::Property* MeshRenderer::Find(std::string_view name) const {
  for (const Property& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool MeshRenderer::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

glm::vec4 MeshRenderer::GetColor(std::string_view property) const {
  const Property* p = Find(property);
  // An unset property reads as zero in all four parts; HasProperty tells it from one set to zero.
  return p ? p->value : glm::vec4(0.0f);
}

void MeshRenderer::SetColor(std::string_view property, const glm::vec4& value) {
  if (Property* p = Find(property)) {
    p->value = value;
  } else {
    properties_.push_back(Property{std::string(property), value});
  }
}

float MeshRenderer::GetFloat(std::string_view property) const { return GetColor(property).x; }

// Floats share the colours' storage: setting "_Glow" to 2 stores (2, 0, 0, 0).
void MeshRenderer::SetFloat(std::string_view property, float value) { SetColor(property, glm::vec4(value, 0, 0, 0)); }

glm::vec2 MeshRenderer::GetTextureOffset(std::string_view texture) const {
  for (const TextureOffset& t : textureOffsets_) {
    if (t.texture == texture) return t.offset;
  }
  return glm::vec2(0.0f);
}

void MeshRenderer::SetTextureOffset(std::string_view texture, const glm::vec2& offset) {
  for (TextureOffset& t : textureOffsets_) {
    if (t.texture == texture) {
      t.offset = offset;
      return;
    }
  }
  textureOffsets_.push_back(TextureOffset{std::string(texture), offset});
}

}  // namespace clinic
