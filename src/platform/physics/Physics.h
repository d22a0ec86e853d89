#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/base/Maths.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace clinic {

class Collider;

// The physics settings and queries of the running game. Queries see the world as of the
// last physics step plus every node moved since (the world catches up before each query;
// changed authored fields of a collider count from the next step, or from its Refresh).
// Without a running engine, or with no collider enabled yet, they find nothing. Shapes are
// exact; only box against box (and meshes) go by Bullet's boxes, whose edges are rounded by
// up to 4 cm.
class Physics {
 public:
  static constexpr int kAllLayers = -1;
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycast);

  // Gravity as an acceleration vector, (0, -9.81, 0) unless the game changes it; applies
  // from the next physics step.
  static glm::vec3 gravity() { return gravity_; }
  static void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }

  // Whether queries asked with QueryTriggerInteraction::UseGlobal report triggers.
  static bool queriesHitTriggers() { return queriesHitTriggers_; }
  static void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // The layer collision matrix: every layer meets every layer unless told otherwise.
  // Ignored pairs of layers neither touch nor report triggers; the change applies to
  // pairs that meet after it.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bit b of LayerCollisionMask(a): layers a and b meet.
  static uint32_t LayerCollisionMask(int layer);

  // The nearest collider along the ray from `origin` in `direction` (any length but zero)
  // within `maxDistance`, among the layers of `layerMask`. A ray that starts inside a
  // collider does not hit that collider.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Maths::Infinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first (one hit each), into `hits` (cleared first).
  static void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::vector<RaycastHit>& hits, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The colliders touching or inside the ball, in the order they were made, into `out`
  // (cleared first).
  static void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                            int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Brings the world in line with moved nodes now (queries do it themselves).
  static void SyncTransforms();

  // Whether a query asked with `triggers` reports triggers.
  static bool HitsTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_
                                                          : triggers == QueryTriggerInteraction::Collide;
  }

  // Back to the defaults: gravity, triggers hit, full collision matrix, layer names, and
  // the collider numbering (so only between runs, with no collider alive).
  static void ResetStatics();

 private:
  static inline glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  static inline bool queriesHitTriggers_ = true;
  static uint32_t layerCollision_[LayerMask::kLayerCount];
};

}  // namespace clinic
