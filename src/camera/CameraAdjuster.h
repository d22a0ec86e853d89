#pragma once

#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"

namespace clinic {

// Turns a world-space label or object toward the camera: its world rotation becomes a turn
// of `yRotOffset` − 180 degrees about the camera base's up axis, after the base's own
// rotation, so with an offset of 0 it looks back at the camera. At the first frame it takes
// the shared "Camera_Base" node (when no target is authored) and faces it once.
class CameraAdjuster : public ComponentOf<CameraAdjuster> {
 public:
  static constexpr const char* kCameraBase = "Camera_Base";

  // Authored.
  float yRotOffset = 0.0f;  // degrees
  ScriptableTransform* target = nullptr;

  // Faces the target's node now; nothing while no node is published.
  void Face();

  void Start() override;
};

}  // namespace clinic
