#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animator;
class SitPointUnlocker;
class Transform;

// The nurse of one ward. While patients lie there she walks her round of points with
// short pauses, facing the beds while she pauses; when the last patient leaves she walks
// on to the next of her rest points and stands there facing the hall. Without patrol
// points, or without a rest point among them, she stands where she is.
class Nurse : public ComponentOf<Nurse> {
 public:
  static constexpr float kReachDistance2 = 0.3f;  // squared, on the floor

  // Authored.
  float moveSpeed = 1.6f;
  float rotationSpeed = 6.0f;
  glm::vec2 inBetweanPauseRange{0.8f, 1.6f};  // seconds between two legs of the round
  Ref<SitPointUnlocker> connectedBed;         // her ward
  std::vector<int> restPoints;                // indexes into MovePoints; she starts at the first
  Ref<Transform> Graphics;                    // her figure; only it turns
  std::vector<glm::vec3> MovePoints;          // the round, as offsets from where she stands at start

  Runtime<bool> rest = true;  // no patients: stop at the next rest point
  Runtime<glm::vec3> faceDirection{0.0f, 0.0f, 1.0f};
  Runtime<Ref<Animator>> anim;
  Runtime<int> currentPathIndex = 0;  // the point she walks to next
  Runtime<bool> isMoving = false;
  Runtime<glm::vec3> targetPos{0.0f};
  Runtime<std::function<void()>> reachCallBack;
  Runtime<glm::vec3> basePos{0.0f};

  float speed() const { return moveSpeed; }
  float inBetweanPause() const;
  // She has a round to walk and somewhere to rest on it.
  bool canPatrol() const { return !MovePoints.empty() && FirstRest() >= 0; }

  // Her ward's news: patients are there (true) or the last one has left (false).
  void ShouldMove(bool move);
  void MoveToPoint(const glm::vec3& pos, std::function<void()> callBack);
  // The next leg of the round, to currentPathIndex.
  void SetPatrolPath();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&Nurse::SetPatrolPath>("SetPatrolPath"); }

 private:
  void NextPoint();
  bool IsRest(int index) const;
  int FirstRest() const;
  bool ValidPoint(int index) const { return index >= 0 && index < static_cast<int>(MovePoints.size()); }
};

}  // namespace clinic
