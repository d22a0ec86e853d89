#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Image;
class Sprite;
class Transform;

// A small icon flying over the screen, pooled: from where something was collected to the
// counter that receives it, along a quadratic curve bent to one side, shrinking or growing
// on the way. Positions are canvas units from the canvas's bottom-left corner; the icon's
// object has a RectTransform anchored at that corner. On arrival it calls its callback
// with its amount and goes home. A flight of no time arrives at once, inside its launch.
class Collectible : public ComponentOf<Collectible, PooledMonobehaviour> {
 public:
  using Callback = std::function<void(int)>;

  // Authored.
  Ref<Image> Icon;
  float MoveTime = 0.5f;                 // base flight time (seconds)
  glm::vec2 CurveRange{-150.0f, 150.0f};  // sideways bend of the curve (canvas units, min and max)
  AnimationCurve MoveCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // flight fraction → curve fraction
  glm::vec2 SizeDelta{1.0f, 1.0f};       // scale at the start (x) and at the end (y)

  // Raised when an instance is launched.
  Event<> Created;

  // Called on the template: launches an instance under `parent` from `startPos` to
  // `endPos`, its curve bent sideways by a random amount in CurveRange. The icon waits
  // hidden for `startDelay` seconds; the flight takes MoveTime + `delay`.
  Collectible* Create(Transform* parent, const glm::vec3& startPos, const glm::vec3& endPos, int amount,
                      Callback callBack, float startDelay, float delay);
  // The same through a given control point.
  Collectible* Create(Transform* parent, const glm::vec3& startPos, const glm::vec3& midPos, const glm::vec3& endPos,
                      int amount, Callback callBack, float startDelay, float delay);

  void SetIcon(const Sprite* sprite);
  int Amount() const { return amount_; }
  bool moving() const { return move_; }
  float flightTime() const { return moveTime_; }
  glm::vec3 StartPos() const { return startPos_; }
  glm::vec3 MidPos() const { return midPos_; }
  glm::vec3 EndPos() const { return endPos_; }
  // The icon's place now (canvas units).
  glm::vec3 Position() const;

  void EnableIcon();
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&Collectible::EnableIcon>("EnableIcon"); }

 protected:
  // Every flight frame, with the flight fraction.
  virtual void OnMove(float /*t*/) {}

 private:
  Collectible* Launch(Transform* parent, const glm::vec3& startPos, const glm::vec3& midPos, const glm::vec3& endPos,
                      int amount, Callback callBack, float startDelay, float delay);
  void Begin(float startDelay);
  void Step(float dt);
  void Place(const glm::vec3& p, float scale);

  Runtime<float> moveTime_ = 0.0f;
  Runtime<glm::vec3> startPos_{0.0f};
  Runtime<glm::vec3> midPos_{0.0f};
  Runtime<glm::vec3> endPos_{0.0f};
  Runtime<Callback> callBack_;
  Runtime<float> time_ = 0.0f;
  Runtime<int> amount_ = 0;
  Runtime<bool> move_ = false;
};

}  // namespace clinic
