#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Shrinks a piece of interface anchored at its canvas's centre, about its pivot, so that it
// fits inside the canvas with `margin` canvas units to spare on every side; it is never
// grown past its own size. A
// window laid out for a tall phone screen then still shows whole (its close button
// included) on a wide one, and follows the window when it is resized.
class FitToCanvas : public ComponentOf<FitToCanvas> {
 public:
  float margin = 20.0f;

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

 private:
  Runtime<float> applied_ = 0.0f;  // the scale last set (0: none yet)
};

}  // namespace clinic
