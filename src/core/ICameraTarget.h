#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "platform/base/Event.h"

namespace clinic {

// What the camera follows by default (the player).
class ICameraTarget {
 public:
  virtual ~ICameraTarget() = default;
  // The world point to look at, asked every frame while followed.
  virtual std::function<glm::vec3()> CamlookPos() = 0;
  // False: stop taking player input (the camera shows something else); true: take it again.
  virtual void Plug(bool plug) = 0;

  // The default target announces itself at its first frame; the camera listens. The
  // announced target must be a component.
  static Event<ICameraTarget*>& MainAnnounced();
  static void AnnounceMain(ICameraTarget* target) { MainAnnounced().Invoke(target); }
};

}  // namespace clinic
