#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnabledSet.h"
#include "platform/animation/IColorTarget.h"
#include "platform/scene/Ref.h"
#include "platform/render/Sprite.h"

namespace clinic {

class Camera;

// A picture standing in the 3-D view: `sprite` on a flat rectangle `size` world units
// across, centred on the node, tinted by `color` × the sprite's colour. The rectangle lies
// in the node's x-y plane (x right, y up, both scaled by the node) and shows from both
// sides; with `faceCamera` it is turned square to the view instead (a billboard, scaled by
// the node's lossy x and y scale). It is drawn with the see-through things of the scene,
// far to near, depth-tested; a sprite whose image is not in the ImageLibrary is a flat
// rectangle of its colour, and without a sprite nothing is drawn.
class SpriteRenderer : public ComponentOf<SpriteRenderer>, public IColorTarget {
 public:
  // Every enabled SpriteRenderer on an active object, in the order they were enabled.
  static const std::vector<SpriteRenderer*>& All() { return EnabledSet<SpriteRenderer>::All(); }
  void OnEnable() override { EnabledSet<SpriteRenderer>::Add(this); }
  void OnDisable() override { EnabledSet<SpriteRenderer>::Remove(this); }

  Ref<const Sprite> sprite;
  glm::vec4 color{1.0f};
  glm::vec2 size{1.0f};
  bool faceCamera = false;

  // The colour drawn: color × the sprite's tint.
  glm::vec4 displayColor() const;
  // The rectangle as drawn, seen by `camera` (only used with faceCamera): its centre and
  // the half-size vectors along its right and up.
  void Corners(const Camera* camera, glm::vec3& centre, glm::vec3& halfRight, glm::vec3& halfUp) const;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& value) override { color = value; }
};

}  // namespace clinic
