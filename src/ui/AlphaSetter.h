#pragma once

#include <glm/vec4.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Fades a picture in and out: `Activate` sets where its alpha heads (`MaxAlpha` or
// `MinAlpha`), and each frame it moves there by `SwitchSpeed` a second. The picture keeps
// the colour it had at the first frame and stays fully clear until first activated.
class AlphaSetter : public ComponentOf<AlphaSetter> {
 public:
  // Authored.
  Ref<SpriteRenderer> target;
  float SwitchSpeed = 2.0f;  // alpha per second
  float MaxAlpha = 1.0f;
  float MinAlpha = 0.0f;

  void Activate(bool active) { TargetAlpha = active ? MaxAlpha : MinAlpha; }

  Runtime<float> TargetAlpha = 0.0f;
  Runtime<float> CurrentAlpha = 0.0f;
  Runtime<glm::vec4> BaseColor{glm::vec4(1.0f)};

  void Start() override;
  void Update() override;
};

}  // namespace clinic
