#pragma once

#include <string>

#include "core/FootingState.h"
#include "core/ParticlePool.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "platform/render/TrailRenderer.h"

namespace clinic {

// How a character walks in one footing state.
struct FootStateData {
  FootingState Type = FootingState::Ground;
  float SpeedMulti = 1.0f;
  std::string ColliderTag;       // tag of the ground shapes that mean this state
  int AnimfootingIndex = 0;      // written to the animation's "FootingState"
  bool IsKinematic = false;
  float DesiredHeight = 0.0f;    // extra length of the ground ray
  Ref<ParticlePool> ChangePS;    // burst on entering (a template)
  Ref<ParticleSystem> ActivePS;  // plays while in the state; may be absent
  Ref<TrailRenderer> trail;      // emits while in the state (with ActivePS)
};

}  // namespace clinic
