/*
 * Works out the colour and the world-space rectangle a sprite is drawn with, both afresh from the
 * current fields and transforms on each call.
 */
#include "platform/render/SpriteRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace clinic {

glm::vec4 SpriteRenderer::displayColor() const {
  const Sprite* s = sprite.get();
  return s ? color * s->color : color;
}

void SpriteRenderer::Corners(const Camera* camera, glm::vec3& centre, glm::vec3& halfRight, glm::vec3& halfUp) const {
  const Transform& t = transform();
  centre = t.position();
  if (faceCamera && camera != nullptr) {
    const glm::quat view = camera->transform().rotation();
    const glm::vec3 scale = t.lossyScale();
    // The camera's rotation replaces the node's, so only the node's scale is applied: size 2 at
    // scale 3 gives a half-width of 3.
    halfRight = view * glm::vec3(0.5f * size.x * scale.x, 0.0f, 0.0f);
    halfUp = view * glm::vec3(0.0f, 0.5f * size.y * scale.y, 0.0f);
  } else {
    halfRight = t.TransformVector(glm::vec3(0.5f * size.x, 0.0f, 0.0f));
    halfUp = t.TransformVector(glm::vec3(0.0f, 0.5f * size.y, 0.0f));
  }
}

}  // namespace clinic
