#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/ScriptableTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace clinic {

// A pad that grows while the player stands on it: while the player's position lies inside a
// box around `CenterPoint` (`BoxSize` across its x and z, shifted by `Offset` along the
// world's x and z), the node eases towards `StartSize` + `SizeIncreaseAmount`, else back to
// `StartSize` (its own scale at the first frame), snapping once within a twentieth of the
// increase.
class ProximityScaler : public ComponentOf<ProximityScaler> {
 public:
  // Authored.
  Ref<Transform> CenterPoint;          // the node itself when none
  ScriptableTransform* playerRef = nullptr;
  glm::vec2 BoxSize{2.0f, 2.0f};
  glm::vec2 Offset{0.0f};
  float SizeIncreaseAmount = 0.2f;
  float LerpPower = 10.0f;  // per second

  // Back to the start size at once.
  void ResetSize();
  bool inside() const { return inside_; }
  float StartSize() const { return startSize_; }
  glm::vec3 TargetSize() const { return targetSize_; }

  void Start() override;
  void Update() override;

 private:
  Runtime<float> startSize_ = 1.0f;
  Runtime<glm::vec3> targetSize_{glm::vec3(1.0f)};
  Runtime<bool> inside_ = false;
};

}  // namespace clinic
