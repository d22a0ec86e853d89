// Rays and overlap queries: what they may hit, and their answers in the order promised.
#include "platform/physics/PhysicsWorldImpl.h"

namespace clinic {
namespace {

// RayArgs cuts longer rays to this, so an infinite maxDistance still gives a finite end point.
constexpr float kMaxRayDistance = 1.0e5f;

}  // namespace

// Filters in two stages: needsCollision drops whole objects before their shapes are tested, then
// Accept turns a reported hit into a collider slot. The object's user index tells how to read its
// second index: a body slot for kBody, a collider slot for kSolo and kTrigger.
struct PhysicsWorld::Impl::RayFilter : public btCollisionWorld::RayResultCallback {
  const Impl* w;
  uint32_t mask;
  bool hitTriggers;
  RayFilter(const Impl& world, int layerMask, bool triggersToo)
      : w(&world), mask(static_cast<uint32_t>(layerMask)), hitTriggers(triggersToo) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (obj->getUserIndex()) {
      case kBody: {
        // Only a body with a part in the mask can give a hit (each part is checked on
        // its own again when hit).
        for (int32_t s : w->B(obj->getUserIndex2()).parts) {
          if (LayerInMask(w->C(s).collider->gameObject().layer(), mask)) return true;
        }
        return false;
      }
      case kTrigger:
        // When triggers are wanted they fall through and pass the same layer check as solo
        // colliders.
        if (!hitTriggers) return false;
        [[fallthrough]];
      case kSolo:
        return LayerInMask(w->C(obj->getUserIndex2()).collider->gameObject().layer(), mask);
      default:
        return false;
    }
  }

  // The collider a hit belongs to, or -1 when the query leaves it out.
  int32_t Accept(const btCollisionWorld::LocalRayResult& r, int& triangle) const {
    const btCollisionObject* obj = r.m_collisionObject;
    const int kind = obj->getUserIndex();
    triangle = -1;
    int32_t s = -1;
    if (kind == kBody) {
      const auto& parts = w->B(obj->getUserIndex2()).parts;
      if (parts.empty()) return -1;
      // For a compound, Bullet reports the index of the child hit in m_triangleIndex. That only
      // names the right collider while parts and the compound's children stay in the same order.
      const int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      // A missing or out-of-range child index falls back to the first part; the empty list has
      // already been turned away.
      s = parts[i >= 0 && static_cast<size_t>(i) < parts.size() ? static_cast<size_t>(i) : 0];
    } else if (kind == kSolo || kind == kTrigger) {
      s = obj->getUserIndex2();
      if (r.m_localShapeInfo && w->C(s).params.shape.kind == ColliderShape::Kind::Mesh) {
        triangle = r.m_localShapeInfo->m_triangleIndex;
      }
    } else {
      return -1;
    }
    if (!LayerInMask(w->C(s).collider->gameObject().layer(), mask)) return -1;
    return s;
  }
};

// Keeps one hit. Returning the smaller fraction shortens the ray for the tests that follow, and
// returning the old one for a refused hit leaves it as it was.
struct PhysicsWorld::Impl::ClosestRay : public RayFilter {
  using RayFilter::RayFilter;
  int32_t slot = -1;
  int triangle = -1;
  btVector3 normal{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int tri = -1;
    const int32_t s = Accept(r, tri);
    // A hit at 0.6 after one at 0.4 is dropped, while an equal fraction replaces the earlier hit.
    if (s < 0 || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    slot = s;
    triangle = tri;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

// Gathers one record per collider. It never lowers m_closestHitFraction, so a near hit does not
// hide those behind it.
struct PhysicsWorld::Impl::AllRays : public RayFilter {
  // Borrowed from the caller, and must outlive the callback.
  std::vector<RayHitRec>* hits;
  AllRays(const Impl& world, int layerMask, bool triggersToo, std::vector<RayHitRec>& out)
      : RayFilter(world, layerMask, triggersToo), hits(&out) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int tri = -1;
    const int32_t s = Accept(r, tri);
    if (s < 0) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // One collider can report several hits, such as two triangles of a mesh. Hits at 0.7 and then
    // 0.3 leave a single record at 0.3, with the normal and triangle of that nearer hit.
    for (RayHitRec& h : *hits) {
      if (h.slot != s) continue;
      if (r.m_hitFraction < h.fraction) h = RayHitRec{s, r.m_hitFraction, n, tri};
      return m_closestHitFraction;
    }
    hits->push_back(RayHitRec{s, r.m_hitFraction, n, tri});
    return m_closestHitFraction;
  }
};

bool PhysicsWorld::Impl::RayArgs(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
  const float len = glm::length(direction);
  // The tests are negated so that NaN fails them too, along with a near-zero direction and a zero
  // or negative distance.
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
  unit = direction / len;
  length = std::min(maxDistance, kMaxRayDistance);
  return true;
}

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const glm::vec3& origin, const glm::vec3& unit, float length, int32_t slot,
             btScalar fraction, const btVector3& normal, int triangle) const {
  // The fraction counts along the clamped length, so it must be the length the ray was cast with:
  // 0.25 of a 20-unit ray is 5 units from the origin.
  hit.distance = fraction * length;
  hit.point = origin + unit * hit.distance;
  const glm::vec3 n = ToGlm(normal);
  const float nl = glm::length(n);
  // A zero normal stays zero, as dividing by its length would give NaN.
  hit.normal = nl > 0.0f ? n / nl : glm::vec3(0.0f);
  hit.triangleIndex = triangle;
  hit.collider = Ref<Collider>(C(slot).collider);
}

bool PhysicsWorld::Impl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit, int mask,
             bool hitTriggers) {
  glm::vec3 unit;
  float length;
  if (!RayArgs(direction, maxDistance, unit, length)) return false;
  // Brings moved nodes into the simulation first. With false, edited collider fields are not
  // looked at here and wait for a step.
  SyncAll(false);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  ClosestRay ray(*this, mask, hitTriggers);
  dynamics->rayTest(from, to, ray);
  // The same callback goes through both worlds, so the trigger pass starts from the closest solid
  // hit: a trigger at 0.2 beats a solid at 0.5, but one at 0.8 is ignored.
  if (hitTriggers) triggers->rayTest(from, to, ray);
  if (ray.slot < 0) return false;
  // A null hit asks only for yes or no. On a miss the caller's record is left untouched.
  if (hit) FillHit(*hit, origin, unit, length, ray.slot, ray.m_closestHitFraction, ray.normal, ray.triangle);
  return true;
}

void PhysicsWorld::Impl::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                std::vector<RaycastHit>& out, int mask, bool hitTriggers) {
  // Cleared before the arguments are checked, so a refused ray gives an empty list rather than old
  // results.
  out.clear();
  glm::vec3 unit;
  float length;
  if (!RayArgs(direction, maxDistance, unit, length)) return;
  SyncAll(false);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  rayHits.clear();
  AllRays ray(*this, mask, hitTriggers, rayHits);
  dynamics->rayTest(from, to, ray);
  if (hitTriggers) triggers->rayTest(from, to, ray);
  // Nearest first. Colliders at exactly the same fraction are ordered by seq, so the result does
  // not depend on the order Bullet visited them.
  std::sort(rayHits.begin(), rayHits.end(), [this](const RayHitRec& x, const RayHitRec& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : C(x.slot).seq < C(y.slot).seq;
  });
  for (const RayHitRec& h : rayHits) {
    RaycastHit hit;
    FillHit(hit, origin, unit, length, h.slot, h.fraction, h.normal, h.triangle);
    out.push_back(std::move(hit));
  }
}

void PhysicsWorld::Impl::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int mask, bool hitTriggers) {
  out.clear();
  SyncAll(false);
  // A negative radius acts as zero. The probe shape still gets at least 1e-6, while the search box
  // and the quick test use r itself.
  const float r = std::max(radius, 0.0f);
  probeShape->setUnscaledRadius(std::max(r, 1e-6f));
  probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  candidates.clear();
  Collector collect(candidates);
  const btVector3 lo = ToBt(centre - glm::vec3(r)), hi = ToBt(centre + glm::vec3(r));
  // This finds objects whose bounding boxes touch the search box; consider decides on the actual
  // shapes.
  broadphase->aabbTest(lo, hi, collect);
  if (hitTriggers) triggerBroadphase->aabbTest(lo, hi, collect);
  querySlots.clear();
  const Simple ball{ColliderShape::Kind::Sphere, centre, glm::identity<glm::quat>(), glm::vec3(0.0f), r,
                    Segment{centre, centre}};
  auto consider = [&](int32_t s) {
    ColliderRec& rec = C(s);
    if (!LayerInMask(rec.collider->gameObject().layer(), static_cast<uint32_t>(mask))) return;
    // A quick answer of 1 is an overlap and a negative one means undecided, which sends the pair
    // to the full Bullet test. Any other value is a miss.
    const int quick = SimpleOverlap(ball, SimpleOf(rec), true);
    if (quick == 1 || (quick < 0 && Overlapping(probe.get(), rec.object.get(), true))) querySlots.push_back(s);
  };
  for (const btCollisionObject* obj : candidates) {
    const int kind = obj->getUserIndex();
    if (kind == kBody) {
      // A body is one candidate, but its parts are tested one by one through their own objects, so
      // the answer names colliders and each part's layer counts.
      for (int32_t s : B(obj->getUserIndex2()).parts) consider(s);
    } else if (kind == kSolo || kind == kTrigger) {
      consider(obj->getUserIndex2());
    }
  }
  std::sort(querySlots.begin(), querySlots.end(), [this](int32_t x, int32_t y) { return C(x).seq < C(y).seq; });
  // unique removes only neighbouring copies, so it relies on the sort above.
  querySlots.erase(std::unique(querySlots.begin(), querySlots.end()), querySlots.end());
  for (int32_t s : querySlots) out.push_back(C(s).collider);
}

}  // namespace clinic
