#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Foot-contact bursts, called by events on the walk animation's clips.
class playerAnimEffect : public ComponentOf<playerAnimEffect> {
 public:
  std::vector<Ref<ParticleSystem>> ps;

  void FootReach(int index) {
    if (index < 0 || index >= static_cast<int>(ps.size())) return;
    if (ParticleSystem* p = ps[static_cast<size_t>(index)].get()) p->Play();
  }

  static void DeclareMethods(MethodTable& m) { m.Add<&playerAnimEffect::FootReach>("FootReach"); }
};

}  // namespace clinic
