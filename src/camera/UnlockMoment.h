#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/ParticlePool.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace clinic {

// The short moment of a purchase made during play: the camera glides to what was bought
// (the player's input waits meanwhile), the objects the purchase shows pop in with a bounce
// and a burst goes off at the pad. An area restored as bought at launch plays nothing.
//
// The objects are the ones that were hidden before the purchase and are shown by it (the
// topmost of each shown branch; interface elements are left alone). Each ends exactly at its
// authored scale; one hidden again during the bounce gets its scale back at once.
class UnlockMoment : public ComponentOf<UnlockMoment> {
 public:
  // Authored.
  Ref<UnlockableArea> area;        // the one on the same object when none
  ParticlePool* burst = nullptr;   // template played at the pad; none: no burst
  float burstSize = -1.0f;         // the template's own size when negative
  float focusSeconds = 1.2f;       // how long the camera stays on the purchase
  bool holdPlayer = true;          // the player's input waits while the camera is away
  float popSeconds = 0.35f;        // the bounce
  float overshoot = 1.15f;         // the bounce's largest scale, times the authored one

  // The scale factor of the bounce at `t` seconds into it: 0 at the start, `overshoot`
  // at the top, 1 from `popSeconds` on.
  float PopScale(float t) const;
  // A bounce is running; and the objects it scales.
  bool popping() const { return !popped_.empty(); }
  std::vector<Transform*> PoppingObjects() const;
  int played() const { return played_; }

  void Awake() override;
  void OnDisable() override { RestoreAll(); }
  void OnDestroy() override { RestoreAll(); }

 private:
  struct Popped {
    Ref<Transform> node;
    glm::vec3 scale{1.0f};
  };
  void OnBought();
  void OnShown();
  void RestoreScales();
  void RestoreAll();
  Routine Pop();

  Runtime<std::vector<Ref<Transform>>> hidden_;  // hidden when the purchase began
  Runtime<std::vector<Popped>> popped_;
  Runtime<RoutineHandle> popRoutine_;
  Runtime<int> played_ = 0;
};

}  // namespace clinic
