#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

namespace clinic {

// A plain chase camera (the game's own camera is the CameraController rig): after all
// updates its node moves toward the node on top of its focus stack by `chaseLerpSpeed` of
// the way each frame, and stays put while the stack is empty. A focus set for a while is
// taken off the stack again when its time is up, wherever it stands in the stack by then,
// so the chase goes back to the focus before it; destroyed nodes drop off by themselves.
class CameraManager : public ComponentOf<CameraManager> {
 public:
  static inline SingleInstance<CameraManager> instance;

  // Authored.
  Ref<Camera> cam;
  float chaseLerpSpeed = 0.1f;  // fraction of the way per frame, kept in [0, 1]

  // Chases `targetTransform` for `duration` seconds of game time, over any earlier focus.
  void FocusSet(Transform* targetTransform, float duration);
  // The node chased now: the top of the stack, or the own node.
  Transform* Chased() const;
  size_t focusCount() const;

  void Awake() override { instance.Claim(*this); }
  void LateUpdate() override;

 private:
  struct Focus {
    Ref<Transform> node;
    uint32_t id = 0;
  };
  Routine Expire(uint32_t id, float duration);

  Runtime<std::vector<Focus>> targetList_;
  Runtime<uint32_t> nextId_ = 0;
};

}  // namespace clinic
