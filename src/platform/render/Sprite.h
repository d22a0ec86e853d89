#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/ScriptableObject.h"

namespace clinic {

// A picture for the interface: the image it comes from and a tint.
class Sprite : public AssetOf<Sprite> {
 public:
  std::string image;          // name of the image the renderer draws
  glm::vec4 color{1.0f};      // tint
};

}  // namespace clinic
