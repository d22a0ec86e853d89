#pragma once

#include "camera/CameraAdjuster.h"

namespace clinic {

// A CameraAdjuster that keeps facing the camera base every frame.
class CameraAdjuster_Update : public ComponentOf<CameraAdjuster_Update, CameraAdjuster> {
 public:
  void Update() override { Face(); }
};

}  // namespace clinic
