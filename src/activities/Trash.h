#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/Animation.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class ItemType;
class Transform;

// One piece of a trash pack, lying on the floor until a vacuum takes it. A vacuum that
// targets it makes it shake (highlighted) for a moment; then it flies into the nozzle along
// `suckCurve`, shrinking along `sizeCurve` and spinning, and is collected. A piece being
// shaken can be let go; a flying one always arrives. Its first child is its graphic.
class Trash : public ComponentOf<Trash> {
 public:
  using Callback = std::function<void(Trash&)>;

  // Authored.
  Ref<Animation> anim;             // its default clip is the shake, played while waiting
  AnimationCurve suckCurve;        // 0..1 from the start to the nozzle over time (s); its last key ends the flight
  AnimationCurve sizeCurve;        // the graphic's uniform scale over the flight time
  Ref<ModelRenderer> render;       // glows while the piece is targeted
  ItemType* ResourceType = nullptr;  // one item of it goes to whoever collects the piece

  // The piece reached a nozzle and is gone.
  Event<Trash&> CollectEvent;

  // The highlight: (0, 0, 0, 0) while idle, (1, 1, 1, 0.85) once targeted.
  static constexpr glm::vec4 kIdleFresnel{0.0f};
  static constexpr glm::vec4 kTargetFresnel{1.0f, 1.0f, 1.0f, 0.85f};

  // Once per pooled pack, when its pool makes it: finds the trigger and the graphic and
  // keeps their resting placement.
  void Initiate();
  // Each time its pack is handed out: back on the floor as it was made, idle.
  void ResetState();
  // Targets the piece: after `delay` seconds of shaking it flies to `suckPoint`; `callback`
  // runs when it arrives, before CollectEvent. False (and nothing changes) when another
  // vacuum has it already.
  bool GetSucked(Transform& suckPoint, float delay, Callback callback);
  // Lets a shaking piece go (idle again); a flying one carries on.
  void CancelSuck();

  bool targeted() const { return IsRunning(suckCoroutine_); }
  bool isMoving() const { return isMoving_; }
  const glm::vec4& fresnelColor() const { return fresnel_; }
  Collider* col() const { return col_.get(); }
  Transform* graphic() const { return graphic_.get(); }

 private:
  Routine Suck(Ref<Transform> suckPoint, float delay);
  void SetFresnel(const glm::vec4& color);
  void StopShake();

  Runtime<Callback> Callback_;
  Runtime<RoutineHandle> suckCoroutine_;
  Runtime<Ref<Collider>> col_;
  Runtime<Ref<Transform>> graphic_;
  Runtime<glm::quat> startRot_ = glm::identity<glm::quat>();
  Runtime<glm::vec3> startPos_{0.0f};
  Runtime<bool> isMoving_ = false;
  Runtime<glm::vec4> fresnel_{0.0f};
};

}  // namespace clinic
