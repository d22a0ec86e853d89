// Trigger overlaps: which pairs may overlap, whether two shapes intersect, and the sets of
// pairs compared step by step into exits, enters and stays.
#include "platform/physics/PhysicsWorldImpl.h"

namespace clinic {
namespace {

glm::vec3 ClosestOnSegment(const glm::vec3& p, const Segment& s) {
  const glm::vec3 ab = s.b - s.a;
  const float len2 = glm::dot(ab, ab);
  // A sphere's segment has both ends at its centre, and the division below would be by zero.
  if (len2 <= 0.0f) return s.a;
  return s.a + ab * std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f);
}

// Squared distance between two segments (after Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(const Segment& p, const Segment& q) {
  // The nearest points are p.a + d1 * s and q.a + d2 * t, with s and t in [0, 1].
  const glm::vec3 d1 = p.b - p.a, d2 = q.b - q.a, r = p.a - q.a;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) {
    return glm::dot(r, r);
  }
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments bring denom to zero: many values of s may be equally near, so 0 is taken
      // and t follows from it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is held at an end of q, the s found for the free t no longer fits and is solved
      // again for that end point.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p.a + d1 * s) - (q.a + d2 * t);
  return glm::dot(diff, diff);
}

// Squared distance from a point to a box around the origin with half extents h.
float PointBoxDistance2(const glm::vec3& p, const glm::vec3& h) {
  // The clamp gives the box point nearest to p. Inside the box that is p itself, so the result is
  // exactly 0, which SimpleOverlap compares against.
  const glm::vec3 d = p - glm::clamp(p, -h, h);
  return glm::dot(d, d);
}

// Squared distance from a segment to a box around the origin. Along the segment each axis
// is below, inside or above the box between the points where the segment crosses the
// box's face planes; on each such piece the squared distance is a quadratic in t, whose
// least value has a closed form.
float SegmentBoxDistance2(const Segment& s, const glm::vec3& h) {
  const glm::vec3 d = s.b - s.a;
  // Both ends and at most two crossings on each of three axes: eight.
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  cuts[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // An axis the segment hardly moves along would mean a division by almost zero.
    if (std::abs(d[i]) < 1e-12f) continue;
    for (float plane : {-h[i], h[i]}) {
      const float t = (plane - s.a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i) {  // at most eight: insertion sort
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  }
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    // No face plane is crossed within a piece, so the side its midpoint is on holds for the whole
    // piece.
    const float tm = 0.5f * (t0 + t1);
    // f(t) = a t^2 + b t + c on this piece.
    float a = 0.0f, b = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float at = s.a[i] + d[i] * tm;
      // An axis within the box adds nothing to the distance.
      if (at < -h[i] || at > h[i]) {
        const float offset = s.a[i] - (at < -h[i] ? -h[i] : h[i]);  // diff(t) = offset + d t
        a += d[i] * d[i];
        b += 2.0f * offset * d[i];
      }
    }
    // The parabola's lowest point, kept on the piece. With a near 0 the distance hardly changes
    // along the piece, so t0 serves. From (-3, 2, 0) to (3, 2, 0) with h = (1, 1, 1) the cuts are
    // 0, 1/3, 2/3 and 1, and the middle piece gives 1.
    const float t = a > 1e-12f ? std::clamp(-b / (2.0f * a), t0, t1) : t0;
    best = std::min({best, PointBoxDistance2(s.a + d * t, h), PointBoxDistance2(s.a + d * t0, h),
                     PointBoxDistance2(s.a + d * t1, h)});
  }
  return best;
}

// Whether two shapes interpenetrate (touching counts when `touching` is set).
struct OverlapTest : public btCollisionWorld::ContactResultCallback {
  bool touching;
  bool hit = false;
  explicit OverlapTest(bool t) : touching(t) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar d = cp.getDistance();
    // A negative distance is penetration, 0 is exact contact and a positive one a gap. `hit` is
    // never cleared, so one point is enough.
    if (d < 0 || (touching && d <= 0)) hit = true;
    return 0;
  }
};

}  // namespace

// Cheap tests that spare a pair the geometry. The order of x and y makes no difference to the
// first four.
bool PhysicsWorld::Impl::Eligible(const ColliderRec& x, const ColliderRec& y) const {
  if (!x.params.trigger && !y.params.trigger) return false;
  // A negative body means none, so two colliders without a body don't count as sharing one.
  if (x.body >= 0 && x.body == y.body) return false;
  if (&x.collider->gameObject() == &y.collider->gameObject()) return false;
  // Two colliders without a body report nothing until at least one has hasMoved_ set, even if they
  // were placed overlapping.
  if (x.body < 0 && y.body < 0 && !x.collider->hasMoved_ && !y.collider->hasMoved_) return false;
  return LayersMeet(x.collider->gameObject().layer(), y.collider->gameObject().layer());
}

// Reduces a collider to half extents for a box, or a radius around a segment for a sphere or
// capsule. A sphere's segment is its centre twice.
PhysicsWorld::Impl::Simple PhysicsWorld::Impl::SimpleOf(const ColliderRec& rec) {
  Simple s{rec.params.shape.kind, rec.center, rec.rotation, rec.dims * 0.5f, rec.dims.x, {rec.center, rec.center}};
  if (s.kind == ColliderShape::Kind::Capsule) {
    glm::vec3 axis(0.0f);
    axis[std::clamp(rec.params.shape.axis, 0, 2)] = 1.0f;
    // The segment joins the centres of the two caps: height 2 and radius 0.5 give 0.5 to either
    // side. A height below twice the radius gives 0, and the capsule acts as a sphere.
    const glm::vec3 half = rec.rotation * axis * std::max(rec.dims.y * 0.5f - rec.dims.x, 0.0f);
    s.segment = {rec.center - half, rec.center + half};
  }
  return s;
}

// Returns 1 for overlapping, 0 for apart and -1 when these formulas don't cover the pair (a mesh,
// or two boxes), which leaves the answer to Bullet.
int PhysicsWorld::Impl::SimpleOverlap(const Simple& a, const Simple& b, bool touching) {
  using Kind = ColliderShape::Kind;
  auto round = [](Kind k) { return k == Kind::Sphere || k == Kind::Capsule; };
  const Kind kx = a.kind, ky = b.kind;
  if (kx == Kind::Mesh || ky == Kind::Mesh || (kx == Kind::Box && ky == Kind::Box)) return -1;
  auto within = [touching](float d2, float reach) {
    return touching ? d2 <= reach * reach : d2 < reach * reach;
  };
  // Radii 0.5 and 0.25 with segments 0.75 apart overlap only when `touching` is set.
  if (round(kx) && round(ky)) {
    return within(SegmentSegmentDistance2(a.segment, b.segment), a.radius + b.radius) ? 1 : 0;
  }
  const Simple& box = kx == Kind::Box ? a : b;
  const Simple& other = kx == Kind::Box ? b : a;
  // In the box's own frame it is axis-aligned around the origin, as the distance helpers need.
  // Rotation keeps lengths, so the radius still holds.
  const glm::quat inv = glm::inverse(box.rotation);
  const Segment local{inv * (other.segment.a - box.center), inv * (other.segment.b - box.center)};
  // Clear of the box grown by the radius on some axis: apart.
  const glm::vec3 lo = glm::min(local.a, local.b) - glm::vec3(other.radius);
  const glm::vec3 hi = glm::max(local.a, local.b) + glm::vec3(other.radius);
  if (glm::any(glm::greaterThan(lo, box.half)) || glm::any(glm::lessThan(hi, -box.half))) return 0;
  // Deep inside is the common case: the segment's point nearest the box's centre.
  if (PointBoxDistance2(ClosestOnSegment(glm::vec3(0.0f), local), box.half) == 0.0f) return 1;
  // Near edges and corners the grown box reaches further than the radius does, so the true
  // distance decides.
  return within(SegmentBoxDistance2(local, box.half), other.radius) ? 1 : 0;
}

bool PhysicsWorld::Impl::Overlapping(int32_t x, int32_t y, bool touching) {
  const int quick = SimpleOverlap(SimpleOf(C(x)), SimpleOf(C(y)), touching);
  if (quick >= 0) return quick == 1;
  return Overlapping(C(x).object.get(), C(y).object.get(), touching);
}

bool PhysicsWorld::Impl::Overlapping(btCollisionObject* a, btCollisionObject* b, bool touching) {
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  if (sa->isConvex() && sb->isConvex()) {
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // The guess is a direction to search along; shapes with the same origin would make it zero.
    if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, result)) {
      // The solver measures the shapes without their margins, so these come off here: distance 0.1
      // with margins of 0.04 each leaves a gap of 0.02, which is apart.
      const btScalar gap = result.distance - ca->getMargin() - cb->getMargin();
      return touching ? gap <= 0 : gap < 0;
    }
    // The shapes meet even without margins. Any other failure falls through to the contact test,
    // which also serves shapes that aren't convex.
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  }
  OverlapTest test(touching);
  dynamics->contactPairTest(a, b, test);
  return test.hit;
}

// Orders the two by seq, so (x, y) and (y, x) give the same Pair and one overlap can't appear
// under two keys.
Pair PhysicsWorld::Impl::MakePair(int32_t x, int32_t y) const {
  if (C(x).seq > C(y).seq) std::swap(x, y);
  Pair p;
  p.seqA = C(x).seq;
  p.seqB = C(y).seq;
  p.a = x;
  p.b = y;
  p.regA = C(x).reg;
  p.regB = C(y).reg;
  return p;
}

void PhysicsWorld::Impl::Consider(int32_t s, int32_t o) {
  if (o == s) return;
  const ColliderRec& other = C(o);
  // If 3 and 5 both moved, examining 5 skips 3, and examining 3 tests the pair.
  if (other.examine && o < s) return;  // that one's own examination covers the pair
  const ColliderRec& rec = C(s);
  if (!Eligible(rec, other)) return;
  // Shapes that merely touch are not an overlap here.
  if (!Overlapping(s, o, false)) return;
  foundPairs.push_back(MakePair(s, o));
}

void PhysicsWorld::Impl::Examine(int32_t s) {
  ColliderRec& rec = C(s);
  btVector3 lo, hi;
  rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), lo, hi);
  candidates.clear();
  Collector collect(candidates);
  triggerBroadphase->aabbTest(lo, hi, collect);
  // Eligible wants a trigger in every pair, so a collider that is none only needs to look among
  // the triggers, while a trigger must look among the others too.
  if (rec.mode == Mode::Trigger) broadphase->aabbTest(lo, hi, collect);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const btCollisionObject* obj = candidates[i];
    const int kind = obj->getUserIndex();
    const int32_t idx = obj->getUserIndex2();
    if (kind == kBody) {
      // A body is a single object in the broadphase, so each of its colliders has to be tried.
      const auto& parts = B(idx).parts;
      for (size_t k = 0; k < parts.size(); ++k) Consider(s, parts[k]);
    } else if (kind == kSolo || kind == kTrigger) {
      Consider(s, idx);
    }
  }
}

// Walks two lists side by side, which works only if both are sorted by KeyLess without duplicates.
// Before {1, 2} and after {2, 3} report exit 1, enter 3, stay 2.
void PhysicsWorld::Impl::Diff(const std::vector<Pair>& before, const std::vector<Pair>& after, bool collision) {
  auto push = [&](const Pair& p, Phase phase) { reports.push_back(Report{collision, phase, p}); };
  // One full walk per phase puts all exits ahead of all enters, and those ahead of all stays.
  for (Phase phase : {Phase::Exit, Phase::Enter, Phase::Stay}) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
      if (j == after.size() || (i < before.size() && KeyLess(before[i], after[j]))) {
        if (phase == Phase::Exit) push(before[i], phase);
        ++i;
      } else if (i == before.size() || KeyLess(after[j], before[i])) {
        if (phase == Phase::Enter) push(after[j], phase);
        ++j;
      } else {
        if (phase == Phase::Stay) push(after[j], phase);
        ++i;
        ++j;
      }
    }
  }
}

void PhysicsWorld::Impl::TriggerPass() {
  foundPairs.clear();
  // Flags go up for the whole list before any examination, because Consider reads the other
  // collider's flag to leave a pair to one side.
  for (auto [s, reg] : moved) {
    if (Valid(s, reg)) C(s).examine = true;
  }
  for (auto [s, reg] : moved) {
    if (Valid(s, reg)) Examine(s);
  }
  std::sort(foundPairs.begin(), foundPairs.end(), KeyLess);
  foundPairs.erase(std::unique(foundPairs.begin(), foundPairs.end(), KeyEqual), foundPairs.end());
  // The new set: the pairs of colliders that did not move, and those just found.
  nextOverlaps.clear();
  size_t j = 0;
  // A kept pair has no examined collider and a found pair has at least one, so none is in both
  // lists. Merging them in key order keeps the result sorted for Diff and the next pass.
  for (const Pair& p : overlaps) {
    if (C(p.a).examine || C(p.b).examine) continue;
    while (j < foundPairs.size() && KeyLess(foundPairs[j], p)) nextOverlaps.push_back(foundPairs[j++]);
    nextOverlaps.push_back(p);
  }
  while (j < foundPairs.size()) nextOverlaps.push_back(foundPairs[j++]);
  Diff(overlaps, nextOverlaps, false);
  overlaps.swap(nextOverlaps);
  // The flags come down only now, since the merge above still needed them.
  for (auto [s, reg] : moved) {
    if (!Valid(s, reg)) continue;
    C(s).examine = false;
    C(s).queued = false;
    C(s).settled = true;
  }
  moved.clear();
}

}  // namespace clinic
