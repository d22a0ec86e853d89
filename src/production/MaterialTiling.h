#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

class MeshRenderer;

// Scrolls the texture of its own renderer so a belt looks as if it runs; locked, it stands
// still. The offset of "_MainTex" moves by `Speed` per second.
class MaterialTiling : public ComponentOf<MaterialTiling> {
 public:
  // Authored.
  glm::vec2 Speed{0.0f, 1.0f};

  // Its own renderer, found at creation.
  Ref<MeshRenderer> Rndrer;

  void Lock(bool locked) { isLocked_ = locked; }
  bool locked() const { return isLocked_; }
  // The offset so far, kept within one tile of the texture.
  glm::vec2 Current() const { return current_; }

  void Awake() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&MaterialTiling::Lock>("Lock"); }

 private:
  glm::vec2 current_{0.0f};
  bool isLocked_ = false;
};

}  // namespace clinic
