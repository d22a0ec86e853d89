#pragma once

#include <glm/vec4.hpp>

namespace clinic {

// Something with a colour that animation clips can key (images, text, materials).
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetColor(const glm::vec4& color) = 0;
};

}  // namespace clinic
