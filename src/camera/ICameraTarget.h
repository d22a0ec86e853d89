#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace clinic {

// What the camera follows by default (the player).
class ICameraTarget {
 public:
  virtual ~ICameraTarget() = default;
  // The world point to look at, asked every frame while followed.
  virtual std::function<glm::vec3()> CamlookPos() = 0;
  // False: stop taking player input (the camera shows something else); true: take it again.
  virtual void Plug(bool plug) = 0;
};

}  // namespace clinic
