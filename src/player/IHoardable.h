#pragma once

#include <glm/vec3.hpp>

namespace clinic {

class Container;

// What a holder needs of an object it can take: where it is, a way to hand it to a carrier
// and a way to send it home.
class IHoardable {
 public:
  virtual ~IHoardable() = default;
  virtual glm::vec3 position() const = 0;
  virtual bool Pickup(Container& target) = 0;
  virtual void DeactivateObject() = 0;
};

}  // namespace clinic
