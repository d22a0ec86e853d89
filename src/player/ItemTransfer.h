#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/base/AnimationCurve.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "player/IHoardable.h"

namespace clinic {

class Transform;

// The 3-D visual of one item. It flies on a bent arc from where it is to a target point
// that may move, tumbling from a random orientation into a final one and scaling by a
// curve, and reports its arrival. The node's first child is the graphic.
class ItemTransfer : public ComponentOf<ItemTransfer, PooledMonobehaviour>, public IHoardable {
 public:
  using Callback = std::function<void(ItemTransfer&)>;
  using TargetFn = std::function<glm::vec3()>;

  ItemTransfer() = default;

  // Authored.
  float CurveAmount = 1.5f;
  AnimationCurve DropCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 0.4f, 1.0f);
  AnimationCurve SizeCurve = AnimationCurve::Constant(0.0f, 0.4f, 1.0f);
  float height = 0.3f;
  bool hasAlternateRot = false;
  glm::vec3 alternateRot{0.0f};  // degrees, local to the node

  // Called on a kind's template. An activated instance at the scene root at `pos` (with
  // the template's rotation), then turned to look along `forward` with world up. No flight.
  ItemTransfer* Create(const glm::vec3& pos, const glm::vec3& forward);
  // An instance at `pos` flying to the current position of `targetPoint` plus one unit up.
  ItemTransfer* Create(const glm::vec3& pos, Transform* targetPoint, Callback callBack = {});
  // An instance at `pos` with identity rotation flying to the fixed `targetPoint`. The
  // callback has no default: with two points the call is the facing form above (pass {}
  // for a flight without an arrival action).
  ItemTransfer* Create(const glm::vec3& pos, const glm::vec3& targetPoint, Callback callBack);

  // Starts a flight toward the point `targetPos` returns, re-read every frame. With a
  // non-zero `forward` the visual ends looking along it. Replaces a flight in progress.
  void Goto(TargetFn targetPos, Callback callBack, const glm::vec3& forward = glm::vec3(0.0f),
            float speedMult = 1.0f);
  // The carried rotation of the graphic (when it has one) or its normal one.
  void SetAlternateRot(bool active);

  bool flying() const { return update_; }
  float duration() const { return duration_; }

  // IHoardable
  glm::vec3 position() const override;
  bool Pickup(Container& target) override;
  void DeactivateObject() override;

  void ObjectInitiated() override;
  void Update() override;
  // Forgets the flight and its callback, then goes home.
  void OnDisable() override;

 private:
  Runtime<float> duration_ = 0.0f;
  Runtime<float> time_ = 0.0f;
  Runtime<glm::quat> startRot_ = glm::identity<glm::quat>();
  Runtime<glm::quat> targetRot_ = glm::identity<glm::quat>();
  Runtime<TargetFn> endPos_;
  Runtime<glm::vec3> startPos_{0.0f};
  Runtime<glm::vec3> midPos_{0.0f};
  Runtime<Callback> callBack_;
  Runtime<bool> update_ = false;
  Runtime<float> speedMult_ = 1.0f;
  Runtime<glm::quat> baseGRot_ = glm::identity<glm::quat>();
  Runtime<glm::vec3> baseScale_{1.0f};  // the template's scale, given back on the way home
};

}  // namespace clinic
