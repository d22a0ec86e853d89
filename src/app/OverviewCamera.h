#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/EngineSubsystem.h"

namespace clinic {

// A development view (--overview): the game camera held high over the middle of the lot,
// tilted as in play, so that the whole clinic is in the picture. The camera's own follow is
// switched off; everything else plays on as usual. At each frame's end, so the view holds
// whatever moved the camera during the frame.
class OverviewCamera : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::OverviewCamera;
  // Where the camera rig is held: above and behind the lot's middle.
  static constexpr glm::vec3 kRigPosition{-1.0f, 50.0f, -40.0f};

  explicit OverviewCamera(Engine& engine) : EngineSubsystem(engine) {}

  void OnFrameEnd() override;
};

}  // namespace clinic
