/*
 * Mirrors the game's colliders and bodies in Bullet and reports what touches what. A step pulls
 * settings and moved nodes into Bullet, applies the requests queued on bodies, simulates once,
 * writes bodies back to their nodes, then compares new overlaps and contacts with the previous
 * ones to get exits, enters and stays. Callbacks run last, because they may add or remove
 * colliders. Records live in reusable slots, and a registration number tells a slot's present user
 * from an earlier one. Solid shapes and triggers live in two separate Bullet worlds; queries catch
 * up with moved nodes before they search.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

// What a Bullet object stands for (its user index; the second user index is the slot).
enum ObjectKind : int {
  kSolo = 1,     // a solid collider in the simulation without a body of its own
  kTrigger = 2,  // a trigger, in the trigger world
  kBody = 3,     // a body, with its solid colliders as one compound shape
  kPart = 4,     // a solid collider of a body (its own object is in no world)
  kProbe = 5,    // the shape of an overlap query
};

// How a collider is represented in Bullet: an object in the simulation, an object in the trigger
// world, or a child of its body's compound. Insert and Withdraw both act on the recorded mode, so
// it may change only after a Withdraw and before the next Insert.
enum class Mode : uint8_t { Solo, Trigger, Part };

// Rays may be asked for with an infinite length. The end point is origin plus direction times
// length, and infinity times a zero component would give NaN, so the length is capped at this
// finite value.
constexpr float kMaxRayDistance = 1.0e5f;

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
// The two libraries order the components differently: Bullet's constructor takes w last, glm's
// takes it first.
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// An exact comparison of bits: it treats 0 and -0 as different, which merely costs one needless
// sync, and a matrix with NaN in it still equals itself, so it does not look moved each time.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

bool LayerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

// Reads the row of the first layer alone, which is enough because IgnoreLayerCollision keeps the
// matrix symmetric.
bool LayersMeet(int a, int b) { return LayerInMask(b, Physics::LayerCollisionMask(a)); }

btScalar MaxRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

// Where a kinematic body heads for at the next step (Bullet reads it then).
struct BodyMotion : public btMotionState {
  btTransform transform = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = transform; }
  void setWorldTransform(const btTransform& t) override { transform = t; }
};

// A mesh collider's triangles as Bullet reads them (the arrays must outlive the shapes).
struct MeshData {
  uint32_t revision = 0;
  // Members are destroyed last to first, so the tree goes before the array it reads, and the array
  // before the two vectors whose memory it points into. The vectors must not grow once the array
  // has been made.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;  // null when there is no usable triangle
};

// What a collider's shape was built from.
struct Params {
  ColliderShape shape;
  bool trigger = false;
  float friction = 0.5f;
  float bounciness = 0.0f;
  bool operator==(const Params&) const = default;
};

Params ParamsOf(const Collider& c) { return Params{c.Describe(), c.isTrigger, c.friction, c.bounciness}; }

// What the sync reads for every collider each time: kept apart from the records so that
// a still scene costs one small read per collider.
struct Watch {
  const Transform* transform = nullptr;  // null: a free slot
  const Collider* collider = nullptr;
  uint32_t changes = 0;  // the node's change count when last read
  Params params;         // the authored fields the shape was built from
};

struct ColliderRec {
  Collider* collider = nullptr;  // null: a free slot
  // The collider's creation number. Lists, pairs and query results are ordered by it, so their
  // order does not depend on which slot a collider happens to reuse.
  uint64_t seq = 0;
  // Drawn anew each time a slot is filled, and 0 while it is free. Anything that remembers a slot
  // across steps or callbacks remembers this number as well and checks both with Valid.
  uint32_t reg = 0;
  Mode mode = Mode::Solo;
  int32_t body = -1;  // the body it moves with (also for a trigger or mesh under a body)
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;  // owned shape (null when the mesh's own is used)
  std::unique_ptr<MeshData> mesh;
  Params params;
  // The meaning depends on the kind: a box has its full edge lengths here, a sphere its radius in
  // x, a capsule its radius in x and its whole height in y, and a mesh the scale of its triangles.
  glm::vec3 dims{0.0f};  // world size the shape was built with
  // Compared bit for bit with the node's matrix, because a node's change count can rise without
  // the placement ending up different.
  glm::mat4 nodeMatrix{0.0f};
  glm::vec3 center{0.0f};  // world centre: the object's origin
  glm::quat rotation = glm::identity<glm::quat>();
  glm::vec3 childPosition{0.0f};  // a part: placement relative to its body
  glm::quat childRotation = glm::identity<glm::quat>();
  glm::vec3 stepStartCenter{0.0f};  // a moving solo: its centre at the end of the last step
  // The start value matches no step number, so a collider that has not moved is not taken for one
  // moving in step 0.
  uint64_t lastMoveStep = ~0ull;
  bool queued = false;     // waiting in `moved`
  bool examine = false;    // being examined by the trigger pass
  bool settled = false;    // examined by a trigger pass: later moves count as moves
  bool awake = false;      // a moving solo, active in the simulation
  bool kinematic = false;  // a solo that has moved once: flagged kinematic for the solver
};

struct BodyRec {
  Rigidbody* body = nullptr;  // null: a free slot
  uint32_t reg = 0;
  uint32_t nodeChanges = 0;  // the node's change count when last read
  std::unique_ptr<BodyMotion> motion;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<int32_t> colliders;  // every collider moving with it, by sequence
  std::vector<int32_t> parts;      // the compound's children, by sequence
  bool dirty = false;              // the compound needs building again
  bool inWorld = false;
  // Settings as applied to Bullet.
  bool kinematic = false;
  bool useGravity = true;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  glm::mat4 nodeMatrix{0.0f};  // node placement last read or written
  // For a dynamic body this is the velocity just before the solver ran, for a kinematic one what
  // Bullet derived during the step. Contacts need the speed at which the sides met, and after
  // solving a ball has already bounced.
  glm::vec3 stepVelocity{0.0f};
  bool moveTarget = false;  // a kinematic MovePosition / MoveRotation to write back
};

// A pair of colliders, the earlier-made one first; for contacts also its points and
// relative velocity.
struct Pair {
  // The creation numbers are the sorting key, the slots and registration numbers find the
  // colliders again. MakePair puts the smaller creation number first, so a pair has the same key
  // whichever side discovered it.
  uint64_t seqA = 0, seqB = 0;
  int32_t a = -1, b = -1;
  uint32_t regA = 0, regB = 0;
  // A range in rawContacts, which is refilled each step: the range holds for pairs of the latest
  // contact pass and means nothing for a pair carried over from an earlier one.
  uint32_t first = 0, count = 0;
  glm::vec3 relativeVelocity{0.0f};
};

// Orders by the first collider and then by the second, so (2, 9) comes before (3, 1). Diff and the
// merge in TriggerPass both need their lists in this order.
bool KeyLess(const Pair& x, const Pair& y) { return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB; }
bool KeyEqual(const Pair& x, const Pair& y) { return x.seqA == y.seqA && x.seqB == y.seqB; }

enum class Phase : uint8_t { Exit, Enter, Stay };

struct Report {
  bool collision = false;
  Phase phase = Phase::Enter;
  Pair pair;
};

struct RawContact {
  Pair pair;  // key only
  glm::vec3 point;
  glm::vec3 normal;  // towards the pair's first collider
  float separation;
  uint32_t order;  // arrival, to keep the points of a pair in the manifolds' order
};

// ---- Exact overlap of simple shapes ----
//
// The trigger pass only asks whether two shapes intersect. For balls, capsules and boxes
// against each other (but box against box) that has a short exact answer.

struct Segment {
  glm::vec3 a, b;
};

glm::vec3 ClosestOnSegment(const glm::vec3& p, const Segment& s) {
  const glm::vec3 ab = s.b - s.a;
  const float len2 = glm::dot(ab, ab);
  // A segment of zero length stands for a point and would divide by zero below. Otherwise the
  // clamp picks an end for points beyond it: from (0,0,0) to (2,0,0), the point (5,0,0) gives 10 /
  // 4 = 2.5, clamped to 1, the far end.
  if (len2 <= 0.0f) return s.a;
  return s.a + ab * std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f);
}

// Squared distance between two segments (after Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(const Segment& p, const Segment& q) {
  const glm::vec3 d1 = p.b - p.a, d2 = q.b - q.a, r = p.a - q.a;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // Balls arrive here as segments of zero length, so the cases of one or two points are ordinary
  // ones. Each is handled apart, because the general formula would divide by a squared length of
  // zero.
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
      // The denominator vanishes for parallel segments. Any s will do as a start then, since t is
      // solved for it next and s is solved again if t has to be clamped.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When the best t lies off the second segment, it is moved to the nearer end and s is solved
      // again for that end. With p from (0,0,0) to (4,0,0) and q from (1,2,0) to (1,5,0), t comes
      // out as -6 / 9, becomes 0, s is 4 / 16 = 0.25, and the squared distance is 4.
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
  // A point inside the box is clamped to itself and gives exactly 0, which SimpleOverlap relies
  // on. With half extents of 1, the point (3,0,0) is clamped to (1,0,0) and gives 4.
  const glm::vec3 d = p - glm::clamp(p, -h, h);
  return glm::dot(d, d);
}

// Squared distance from a segment to a box around the origin. Along the segment each axis
// is below, inside or above the box between the points where the segment crosses the
// box's face planes; on each such piece the squared distance is a quadratic in t, whose
// least value has a closed form.
float SegmentBoxDistance2(const Segment& s, const glm::vec3& h) {
  const glm::vec3 d = s.b - s.a;
  // Room for the two ends and at most two face crossings on each of the three axes: 2 + 3 * 2 = 8.
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  cuts[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // A segment that runs parallel to this pair of faces does not cross them, and dividing by its
    // slope would blow up. It stays on one side for its whole length, so no cut is needed.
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
    // The middle of the piece decides on which side of each face the piece lies. At the ends,
    // which sit on the face planes, rounding could give either answer.
    const float tm = 0.5f * (t0 + t1);
    // f(t) = a t^2 + b t + c on this piece.
    float a = 0.0f, b = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float at = s.a[i] + d[i] * tm;
      // An axis on which the piece is within the box adds nothing to the distance, so it is left
      // out of the quadratic.
      if (at < -h[i] || at > h[i]) {
        const float offset = s.a[i] - (at < -h[i] ? -h[i] : h[i]);  // diff(t) = offset + d t
        a += d[i] * d[i];
        b += 2.0f * offset * d[i];
      }
    }
    // The quadratic is least at -b / 2a, kept within the piece. When a is 0 the distance is
    // constant along the piece and any t serves. For half extents of 1, a segment from (-3,2,0) to
    // (3,2,0) has such a middle piece from t = 1/3 to 2/3, at squared distance 1.
    const float t = a > 1e-12f ? std::clamp(-b / (2.0f * a), t0, t1) : t0;
    best = std::min({best, PointBoxDistance2(s.a + d * t, h), PointBoxDistance2(s.a + d * t0, h),
                     PointBoxDistance2(s.a + d * t1, h)});
  }
  return best;
}

// Collects what an AABB query touches.
struct Collector : public btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out;
  explicit Collector(std::vector<const btCollisionObject*>& o) : out(&o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    // These are objects whose bounding boxes meet the query's box, so they are candidates and may
    // still miss the exact shape. Returning true keeps the search going.
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Whether two shapes interpenetrate (touching counts when `touching` is set).
struct OverlapTest : public btCollisionWorld::ContactResultCallback {
  bool touching;
  bool hit = false;
  explicit OverlapTest(bool t) : touching(t) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar d = cp.getDistance();
    // The sign of the distance alone decides, and one point is enough: later points cannot take
    // the hit back.
    if (d < 0 || (touching && d <= 0)) hit = true;
    return 0;
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  // Which pairs the simulation lets meet: a dynamic body and any solid collider.
  struct PairFilter : public btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->Meet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  explicit Impl(PhysicsWorld& o) : owner(o) {
    // This callback is a global of Bullet and not a property of one world, so it holds for every
    // Bullet world in the process.
    gCalculateCombinedRestitutionCallback = &MaxRestitution;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Bullet then refreshes the bounding boxes of active objects only. Code here that moves an
    // object outside the simulation must therefore call updateSingleAabb itself, or a sleeping
    // object would be searched for at its old place.
    dynamics->setForceUpdateAllAabbs(false);
    filter.impl = this;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    appliedGravity = Physics::gravity();
    dynamics->setGravity(ToBt(appliedGravity));
    // Triggers live in a world of their own that never simulates: nothing pays for them
    // while they stand still, and their overlaps are found by the trigger pass alone.
    triggerPairs = std::make_unique<btNullPairCache>();
    triggerBroadphase = std::make_unique<btDbvtBroadphase>(triggerPairs.get());
    // Bullet then puts off its own search for overlapping pairs to a collision pass, which this
    // world does not run. Together with the pair cache that stores nothing, adding or moving a
    // trigger costs an update of the tree alone.
    triggerBroadphase->m_deferedcollide = true;
    triggers = std::make_unique<btCollisionWorld>(dispatcher.get(), triggerBroadphase.get(), config.get());
    triggers->setForceUpdateAllAabbs(false);
    probeShape = std::make_unique<btSphereShape>(btScalar(1));
    probe = std::make_unique<btCollisionObject>();
    probe->setCollisionShape(probeShape.get());
    probe->setUserIndex(kProbe);
  }

  ~Impl() {
    for (size_t s = 0; s < colliders.size(); ++s) {
      ColliderRec& rec = colliders[s];
      if (!rec.collider) continue;
      Withdraw(static_cast<int32_t>(s));
      // The component may live longer than this world. With its link cleared, a later Remove finds
      // that it belongs to no world and does nothing.
      rec.collider->world_ = nullptr;
      rec.collider->slot_ = -1;
    }
    for (BodyRec& rec : bodies) {
      if (!rec.body) continue;
      if (rec.inWorld) dynamics->removeRigidBody(rec.rigid.get());
      rec.body->world_ = nullptr;
      rec.body->slot_ = -1;
    }
    // Bodies go first, because their compounds point at child shapes that the collider records
    // own.
    bodies.clear();
    colliders.clear();
  }

  // ---- Slots ----

  int32_t AllocCollider() {
    if (!freeColliders.empty()) {
      const int32_t s = freeColliders.back();
      freeColliders.pop_back();
      // A fresh record clears the flags of the slot's earlier user, such as settled and queued.
      // The watch of the same index is reset with it, because the two arrays are read side by
      // side.
      colliders[static_cast<size_t>(s)] = ColliderRec{};
      watches[static_cast<size_t>(s)] = Watch{};
      return s;
    }
    // Growing may move every record, so a reference from C does not survive this call. Bullet's
    // own pointers do, because the objects and shapes are held by unique pointers and keep their
    // addresses.
    colliders.emplace_back();
    watches.emplace_back();
    return static_cast<int32_t>(colliders.size() - 1);
  }

  int32_t AllocBody() {
    if (!freeBodies.empty()) {
      const int32_t s = freeBodies.back();
      freeBodies.pop_back();
      bodies[static_cast<size_t>(s)] = BodyRec{};
      return s;
    }
    bodies.emplace_back();
    return static_cast<int32_t>(bodies.size() - 1);
  }

  ColliderRec& C(int32_t s) { return colliders[static_cast<size_t>(s)]; }
  const ColliderRec& C(int32_t s) const { return colliders[static_cast<size_t>(s)]; }
  BodyRec& B(int32_t s) { return bodies[static_cast<size_t>(s)]; }
  const BodyRec& B(int32_t s) const { return bodies[static_cast<size_t>(s)]; }

  // A remembered slot may have been emptied or given to another collider since. If a pair holds
  // slot 4 with number 17 and the slot was refilled under number 23, the numbers differ and the
  // pair is known to be out of date.
  bool Valid(int32_t s, uint32_t reg) const {
    return s >= 0 && static_cast<size_t>(s) < colliders.size() && C(s).reg == reg && C(s).collider != nullptr;
  }

  static void InsertBySeq(std::vector<int32_t>& list, int32_t slot, const std::vector<ColliderRec>& recs) {
    const uint64_t seq = recs[static_cast<size_t>(slot)].seq;
    // Finds the first entry made later and inserts before it, so 5 goes into 2, 7 as 2, 5, 7. The
    // order of a body's parts is also the numbering of its compound's children.
    auto at = std::find_if(list.begin(), list.end(), [&](int32_t s) { return recs[static_cast<size_t>(s)].seq > seq; });
    list.insert(at, slot);
  }

  // ---- The broadphase filter of the simulation ----

  bool Meet(const btCollisionObject* o0, const btCollisionObject* o1) const {
    // Bullet asks this when the boxes of two objects begin to overlap and keeps the pair it
    // accepts. A change of a body's kinematic state or of a collider's owner must therefore take
    // the object out and put it back, which makes Bullet ask again.
    int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if (k0 != kBody) {
      std::swap(o0, o1);
      std::swap(k0, k1);
    }
    if (k0 != kBody) return false;  // scenery never meets scenery
    const int32_t bodySlot = o0->getUserIndex2();
    const BodyRec& b0 = B(bodySlot);
    const int layer0 = b0.body->gameObject().layer();
    if (k1 == kBody) {
      const BodyRec& b1 = B(o1->getUserIndex2());
      // Two kinematic bodies cannot push each other, so their pair would cost work without any
      // effect.
      if (b0.kinematic && b1.kinematic) return false;
      return LayersMeet(layer0, b1.body->gameObject().layer());
    }
    if (k1 == kSolo) {
      const ColliderRec& c = C(o1->getUserIndex2());
      // Of the solids without a compound, a kinematic body meets none. The second test covers a
      // mesh that hangs under this very body: it moves along with it and must not push it.
      if (b0.kinematic || c.body == bodySlot) return false;
      return LayersMeet(layer0, c.collider->gameObject().layer());
    }
    return false;
  }

  // ---- Colliders ----

  int32_t FindOwner(const Collider& c) const {
    // Starts at the collider's own node and climbs, so the nearest body wins over one further up.
    // A body that is not registered here is passed over, and so is one being removed, whose slot
    // RemoveBody has already cleared.
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
      for (const auto& comp : t->gameObject().components()) {
        auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        if (rb && rb->world_ == &owner && rb->slot_ >= 0) return rb->slot_;
      }
    }
    return -1;
  }

  static Mode DesiredMode(const ColliderRec& rec) {
    // Being a trigger comes first: a trigger under a body still lives in the trigger world, where
    // it follows its node. A mesh under a body stays a solo and does not join the compound.
    if (rec.params.trigger) return Mode::Trigger;
    if (rec.body >= 0 && rec.params.shape.kind != ColliderShape::Kind::Mesh) return Mode::Part;
    return Mode::Solo;
  }

  // Reads the node's placement; returns the world size the shape should have.
  glm::vec3 ReadPlacement(int32_t s, const Params& p) {
    // Also records the change count and the fields in the watch, so the next SyncCollider sees
    // nothing to do. The size is returned and not stored, which lets the caller compare it with
    // the one the shape was built with.
    ColliderRec& rec = C(s);
    const Transform& t = rec.collider->transform();
    rec.nodeMatrix = t.localToWorldMatrix();
    Watch& w = watches[static_cast<size_t>(s)];
    w.transform = &t;
    w.collider = rec.collider;
    w.changes = t.changeCount();
    w.params = p;
    const glm::vec3 position(rec.nodeMatrix[3]);
    const glm::vec3 scale = t.lossyScale();
    rec.rotation = t.rotation();
    // The centre is offset in the node's own axes and so must be turned with it. For a node at
    // (10,0,0) turned 90 degrees about y, a scaled centre of (1,0,0) ends up at (10,0,-1).
    rec.center = position + rec.rotation * p.shape.ScaledCenter(scale);
    return p.shape.ScaledSize(scale);
  }

  btTransform ObjectTransform(const ColliderRec& rec) const { return btTransform(ToBt(rec.rotation), ToBt(rec.center)); }

  void BuildMesh(ColliderRec& rec) {
    const auto& mc = static_cast<const MeshCollider&>(*rec.collider);
    auto mesh = std::make_unique<MeshData>();
    mesh->revision = rec.params.shape.meshRevision;
    const size_t n = mc.vertices.size();
    mesh->vertices.reserve(n * 3);
    for (const glm::vec3& v : mc.vertices) {
      mesh->vertices.push_back(v.x);
      mesh->vertices.push_back(v.y);
      mesh->vertices.push_back(v.z);
    }
    // Indices left over after the last full triple are ignored: seven indices make two triangles.
    for (size_t i = 0; i + 2 < mc.indices.size(); i += 3) {
      const uint32_t a = mc.indices[i], b = mc.indices[i + 1], c = mc.indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      mesh->indices.push_back(static_cast<int>(a));
      mesh->indices.push_back(static_cast<int>(b));
      mesh->indices.push_back(static_cast<int>(c));
    }
    // With no usable triangle the tree stays null, which BuildShape checks before it uses it.
    if (!mesh->indices.empty()) {
      mesh->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(n), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      mesh->bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    }
    rec.mesh = std::move(mesh);
  }

  // Builds the shape from rec.params and rec.dims and gives it to the object (which must
  // not be in a world).
  void BuildShape(ColliderRec& rec) {
    std::unique_ptr<btCollisionShape> made;
    // Holds the previous triangles until this function returns. The object, and a scaled shape
    // wrapped around the old tree, still point at them until the new shape has been set below.
    std::unique_ptr<MeshData> oldMesh;
    btCollisionShape* use = nullptr;
    const ColliderShape& d = rec.params.shape;
    switch (d.kind) {
      case ColliderShape::Kind::Box: {
        // Keeps a flat box, or one scaled to nothing, from having a size of zero. The other shapes
        // use the same least size.
        const glm::vec3 half = glm::max(rec.dims * 0.5f, glm::vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet's usual margin of 0.04 would swallow a thin box, so it is at most half of the
        // smallest half extent. Half extents of (0.5, 0.01, 0.5) give min(0.04, 0.005) = 0.005.
        // Setting the margin leaves the outer size as it was.
        box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        made = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere:
        made = std::make_unique<btSphereShape>(std::max(rec.dims.x, 1e-4f));
        break;
      case ColliderShape::Kind::Capsule: {
        const float r = std::max(rec.dims.x, 1e-4f);
        // Bullet wants the length of the straight part alone. A height of 2 with radius 0.5 gives
        // 1; a height below twice the radius gives 0, which makes the capsule a ball.
        const float cylinder = std::max(rec.dims.y - 2.0f * r, 0.0f);
        if (d.axis == 0) {
          made = std::make_unique<btCapsuleShapeX>(r, cylinder);
        } else if (d.axis == 2) {
          made = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        } else {
          made = std::make_unique<btCapsuleShape>(r, cylinder);
        }
        break;
      }
      case ColliderShape::Kind::Mesh: {
        // The triangles are copied and their tree built again only when the revision differs. A
        // change of scale keeps the tree and just gets another wrapper around it.
        if (!rec.mesh || rec.mesh->revision != d.meshRevision) {
          oldMesh = std::move(rec.mesh);
          BuildMesh(rec);
        }
        if (!rec.mesh->bvh) {
          made = std::make_unique<btCompoundShape>(false);  // no triangles: touches nothing
        } else if (rec.dims == glm::vec3(1.0f)) {
          // At a scale of exactly 1 the tree itself serves as the shape. It belongs to the mesh
          // data, so the record's own shape stays empty.
          use = rec.mesh->bvh.get();
        } else {
          made = std::make_unique<btScaledBvhTriangleMeshShape>(rec.mesh->bvh.get(), ToBt(rec.dims));
        }
        break;
      }
    }
    if (made) use = made.get();
    // The object must point at the new shape before the next line frees the old one.
    rec.object->setCollisionShape(use);
    rec.shape = std::move(made);  // frees the old shape, now unused
    rec.object->setFriction(rec.params.friction);
    rec.object->setRestitution(rec.params.bounciness);
    // The transform is set here because Insert works out the bounding box from it.
    rec.object->setWorldTransform(ObjectTransform(rec));
  }

  // Puts a collider's object where its mode says (the simulation, the trigger world, or
  // its body's compound).
  void Insert(int32_t s) {
    ColliderRec& rec = C(s);
    btCollisionObject* obj = rec.object.get();
    obj->setUserIndex2(s);
    switch (rec.mode) {
      case Mode::Solo: {
        obj->setUserIndex(kSolo);
        // The flags are cleared first, since the object may have been a trigger before and would
        // otherwise keep passing through everything.
        int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= rec.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        obj->setCollisionFlags(flags);
        obj->forceActivationState(rec.awake ? ACTIVE_TAG : ISLAND_SLEEPING);
        // These groups do not decide which objects meet. With an overlap filter installed, Bullet
        // asks Meet instead.
        dynamics->addCollisionObject(obj, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        dynamics->updateSingleAabb(obj);
        break;
      }
      case Mode::Trigger:
        obj->setUserIndex(kTrigger);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(ISLAND_SLEEPING);
        triggers->addCollisionObject(obj, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        triggers->updateSingleAabb(obj);
        break;
      case Mode::Part:
        // A part's own object is in no world, yet it keeps its shape and transform for the exact
        // overlap tests. The body is only marked here; whoever calls Insert or Withdraw must also
        // see to a FlushDirtyBodies.
        obj->setUserIndex(kPart);
        InsertBySeq(B(rec.body).parts, s, colliders);
        B(rec.body).dirty = true;
        break;
    }
  }

  void Withdraw(int32_t s) {
    // Undoes Insert according to the recorded mode, so it must run before the mode is changed. It
    // leaves the body's wider list of colliders alone, because a collider that merely changes
    // shape stays on it.
    ColliderRec& rec = C(s);
    switch (rec.mode) {
      case Mode::Solo:
        dynamics->removeCollisionObject(rec.object.get());
        break;
      case Mode::Trigger:
        triggers->removeCollisionObject(rec.object.get());
        break;
      case Mode::Part: {
        if (rec.body >= 0) {
          auto& parts = B(rec.body).parts;
          parts.erase(std::remove(parts.begin(), parts.end(), s), parts.end());
          B(rec.body).dirty = true;
        }
        break;
      }
    }
  }

  void QueueMoved(int32_t s) {
    ColliderRec& rec = C(s);
    // A collider may be synced several times between two steps, by queries for instance, but it
    // has to be examined once. The queue also remembers moves whose change count a query has
    // already taken in.
    if (rec.queued) return;
    rec.queued = true;
    moved.emplace_back(s, rec.reg);
  }

  void AddCollider(Collider& c) {
    const int32_t s = AllocCollider();
    ColliderRec& rec = C(s);
    rec.collider = &c;
    rec.seq = c.sequence_.value();
    rec.reg = nextReg++;
    c.world_ = &owner;
    c.slot_ = s;
    ++liveColliders;
    // The order matters: the owner and the fields decide the mode, the placement gives the size
    // and the centre, and the shape must exist before Insert puts the object anywhere.
    rec.params = ParamsOf(c);
    rec.body = FindOwner(c);
    rec.dims = ReadPlacement(s, rec.params);
    rec.stepStartCenter = rec.center;
    // The collider itself remembers that it has moved, so it is treated as kinematic again when it
    // joins anew.
    rec.kinematic = c.hasMoved_;
    rec.object = std::make_unique<btCollisionObject>();
    BuildShape(rec);
    rec.mode = DesiredMode(rec);
    if (rec.body >= 0) {
      InsertBySeq(B(rec.body).colliders, s, colliders);
      if (rec.mode == Mode::Part) ReadChildPlacement(s);
    }
    Insert(s);
    // Queued although it has not moved, so that the next trigger pass finds what it already
    // overlaps. Otherwise a still collider placed inside a trigger could go unnoticed.
    QueueMoved(s);
    FlushDirtyBodies();
  }

  void RemoveCollider(Collider& c) {
    const int32_t s = c.slot_;
    ColliderRec& rec = C(s);
    auto involves = [s](const Pair& p) { return p.a == s || p.b == s; };
    // Pairs of a departing collider are dropped without a report, so neither side gets an exit
    // call for them. It also means that the pairs kept from step to step name live slots, which
    // TriggerPass counts on when it reads them unchecked.
    std::erase_if(overlaps, involves);
    std::erase_if(contacts, involves);
    Withdraw(s);
    if (rec.body >= 0) {
      auto& list = B(rec.body).colliders;
      list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    FlushDirtyBodies();  // before the shape goes: the compound lets go of it
    rec.object.reset();
    rec.shape.reset();
    rec.mesh.reset();
    rec.collider = nullptr;
    rec.reg = 0;
    watches[static_cast<size_t>(s)] = Watch{};
    freeColliders.push_back(s);
    c.world_ = nullptr;
    c.slot_ = -1;
    --liveColliders;
  }

  // Moves a collider to another body (or none).
  void Reattach(int32_t s, int32_t newBody) {
    ColliderRec& rec = C(s);
    if (rec.body == newBody) return;
    // Taken out under the old mode and the old body, which marks that body for rebuilding if the
    // collider was a part of it. The new body is marked by Insert; callers flush both.
    Withdraw(s);
    if (rec.body >= 0) {
      auto& list = B(rec.body).colliders;
      list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    rec.body = newBody;
    if (newBody >= 0) InsertBySeq(B(newBody).colliders, s, colliders);
    rec.mode = DesiredMode(rec);
    if (rec.mode == Mode::Part) ReadChildPlacement(s);
    Insert(s);
    // The pairs are looked at again because their eligibility may have changed: two colliders of
    // one body do not trigger each other.
    QueueMoved(s);
  }

  // A part's placement relative to its body's node.
  void ReadChildPlacement(int32_t s) {
    ColliderRec& rec = C(s);
    const Transform& bodyNode = B(rec.body).body->transform();
    // On the body's own node the offset comes straight from the fields. Going through world space
    // and back would add rounding that changes with each pose of the body.
    if (&rec.collider->transform() == &bodyNode) {
      rec.childPosition = rec.params.shape.ScaledCenter(bodyNode.lossyScale());
      rec.childRotation = glm::identity<glm::quat>();
      return;
    }
    const glm::quat inv = glm::inverse(bodyNode.rotation());
    // Undoes the body's placement: with an unturned body at (0,1,0) and a centre at (0,3,0) the
    // part sits at (0,2,0). The centre and rotation must have been read by ReadPlacement before.
    rec.childPosition = inv * (rec.center - bodyNode.position());
    rec.childRotation = inv * rec.rotation;
  }

  // Wakes a solo that its node moved: the solver treats it as kinematic from now on, and it
  // stays active (waking bodies it runs into) while it keeps moving.
  void WakeSolo(int32_t s, const glm::vec3& previousCenter) {
    ColliderRec& rec = C(s);
    btCollisionObject* obj = rec.object.get();
    if (!rec.kinematic) {
      rec.kinematic = true;
      obj->setCollisionFlags((obj->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (!rec.awake) {
      rec.awake = true;
      // The centre from before this move, so that the whole shift counts towards the velocity seen
      // by contacts. While the solo stays awake, SettleSolos moves this mark forward after each
      // step.
      rec.stepStartCenter = previousCenter;
      awake.emplace_back(s, rec.reg);
      obj->forceActivationState(ACTIVE_TAG);
    }
    // The step number is the sign of movement: SettleSolos puts to sleep any solo that does not
    // carry the current one.
    rec.lastMoveStep = step;
  }

  static bool FieldsChanged(const Params& built, const Collider& c) {
    // The plain fields are compared first; the description, a virtual call, is made only if they
    // agree.
    if (c.isTrigger != built.trigger || c.friction != built.friction || c.bounciness != built.bounciness) {
      return true;
    }
    return !(c.Describe() == built.shape);
  }

  // Brings one collider in line with its node, and with its authored fields when asked.
  void SyncCollider(int32_t s, bool checkFields) {
    Watch& w = watches[static_cast<size_t>(s)];
    const uint32_t changes = w.transform->changeCount();
    const bool reshaped = checkFields && FieldsChanged(w.params, *w.collider);
    // The usual way out for a still collider: it has read the watch and the node's count and has
    // not touched the larger record.
    if (changes == w.changes && !reshaped) return;
    ColliderRec& rec = C(s);
    Collider& c = *rec.collider;
    bool placed = false;
    if (changes != w.changes) {
      // The count says that something was set, the matrix says whether it ended up elsewhere. A
      // node moved away and back leaves the placement equal and causes no work below.
      placed = !SameBits(w.transform->localToWorldMatrix(), rec.nodeMatrix);
      w.changes = changes;
    }
    if (!placed && !reshaped) return;
    const Params p = reshaped ? ParamsOf(c) : rec.params;
    const glm::vec3 previousCenter = rec.center;
    // Placing a collider before its first step is not moving it.
    if (placed && rec.body < 0 && rec.settled) c.hasMoved_ = true;
    const glm::vec3 dims = ReadPlacement(s, p);
    // A new scale alone also comes here, because the size is built into the shape. A pure move
    // takes the cheaper way below and only shifts the object.
    if (reshaped || dims != rec.dims) {
      Withdraw(s);
      rec.params = p;
      rec.dims = dims;
      BuildShape(rec);
      rec.mode = DesiredMode(rec);
      if (rec.mode == Mode::Part) ReadChildPlacement(s);
      Insert(s);
    } else {
      // This is done for parts too. Their objects are in no world, but the exact overlap tests
      // read this transform.
      rec.object->setWorldTransform(ObjectTransform(rec));
      switch (rec.mode) {
        case Mode::Solo:
          dynamics->updateSingleAabb(rec.object.get());
          break;
        case Mode::Trigger:
          triggers->updateSingleAabb(rec.object.get());
          break;
        case Mode::Part: {
          const glm::vec3 oldPosition = rec.childPosition;
          const glm::quat oldRotation = rec.childRotation;
          ReadChildPlacement(s);
          // When a body carries its child nodes along, their relative placement jitters by
          // rounding, which is not worth a change to the compound. The dot product is taken
          // without its sign because q and -q are the same rotation.
          const bool shifted = glm::length(rec.childPosition - oldPosition) > 1e-5f ||
                               std::abs(glm::dot(rec.childRotation, oldRotation)) < 1.0f - 1e-6f;
          if (!shifted) {
            // The old value is put back so that slow drift adds up against what the compound
            // really holds. Three shifts of 4e-6 each stay below the limit one by one, but the
            // third is measured as 1.2e-5 and applied.
            rec.childPosition = oldPosition;
            rec.childRotation = oldRotation;
          } else {
            BodyRec& body = B(rec.body);
            auto& parts = body.parts;
            const auto at = std::find(parts.begin(), parts.end(), s);
            // A body waiting to be rebuilt may hold a freed shape: leave it to the rebuild.
            if (at != parts.end() && body.compound && !body.dirty) {
              body.compound->updateChildTransform(static_cast<int>(at - parts.begin()),
                                                  btTransform(ToBt(rec.childRotation), ToBt(rec.childPosition)));
              if (body.inWorld) dynamics->updateSingleAabb(body.rigid.get());
            }
          }
          break;
        }
      }
    }
    // Comes after the shape may have been replaced, since it sets flags on an object that is
    // already inserted. A first placement does not wake the solo, because it is not settled until
    // a trigger pass has seen it.
    if (rec.mode == Mode::Solo && placed && rec.settled) WakeSolo(s, previousCenter);
    QueueMoved(s);
  }

  // ---- Bodies ----

  void AddBody(Rigidbody& rb) {
    const int32_t b = AllocBody();
    BodyRec& rec = B(b);
    rec.body = &rb;
    rec.reg = nextReg++;
    rb.world_ = &owner;
    rb.slot_ = b;
    ++liveBodies;
    const Transform& t = rb.transform();
    rec.nodeMatrix = t.localToWorldMatrix();
    rec.nodeChanges = t.changeCount();
    rec.motion = std::make_unique<BodyMotion>();
    rec.motion->transform = btTransform(ToBt(t.rotation()), ToBt(t.position()));
    rec.compound = std::make_unique<btCompoundShape>(false);
    // Bullet takes the starting transform from the motion state, so that is filled in first. The
    // mass of 1 and the empty compound are placeholders until RebuildBody runs at the end.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, rec.motion.get(), rec.compound.get(), btVector3(0, 0, 0));
    rec.rigid = std::make_unique<btRigidBody>(info);
    rec.rigid->setUserIndex(kBody);
    rec.rigid->setUserIndex2(b);
    // Speeds below which a body may fall asleep, linear and angular. They are much lower than
    // Bullet's defaults of 0.8 and 1.0, so a slowly moving body goes on moving for longer.
    rec.rigid->setSleepingThresholds(0.1f, 0.1f);
    rec.kinematic = rb.isKinematic;
    // Colliders below that now belong to this body.
    found.clear();
    // This may also list colliders that belong to another body further down. FindOwner returns the
    // nearest body for each, so those keep theirs and are skipped.
    rb.gameObject().GetComponentsInChildren(found);
    for (Collider* c : found) {
      // A collider that is not in this world has no slot to reattach. It looks for its owner when
      // it is added.
      if (c->world_ != &owner) continue;
      const int32_t newOwner = FindOwner(*c);
      if (newOwner != C(c->slot_).body) {
        const int32_t old = C(c->slot_).body;
        Reattach(c->slot_, newOwner);
        if (old >= 0) B(old).dirty = true;
      }
    }
    found.clear();
    // Set even when no collider changed hands, so that a body without any still gets its settings
    // and enters the simulation.
    rec.dirty = true;
    FlushDirtyBodies();
  }

  void RemoveBody(Rigidbody& rb) {
    const int32_t b = rb.slot_;
    rb.slot_ = -1;  // no longer anyone's owner
    // A copy, because Reattach takes entries out of the body's own list while this loop runs.
    std::vector<int32_t> owned = B(b).colliders;
    // Each collider goes to the next body further up, or becomes a solo when there is none.
    for (int32_t s : owned) Reattach(s, FindOwner(*C(s).collider));
    BodyRec& rec = B(b);
    if (rec.inWorld) dynamics->removeRigidBody(rec.rigid.get());
    rec.inWorld = false;
    rec.dirty = false;
    // The rigid body goes first, as it points at both the compound and the motion state.
    rec.rigid.reset();
    rec.compound.reset();
    rec.motion.reset();
    rec.body = nullptr;
    rec.reg = 0;
    freeBodies.push_back(b);
    rb.world_ = nullptr;
    --liveBodies;
    FlushDirtyBodies();
  }

  btVector3 GravityFor(const BodyRec& rec) const {
    return rec.useGravity && !rec.kinematic ? ToBt(appliedGravity) : btVector3(0, 0, 0);
  }

  static btVector3 FreeAxes(RigidbodyConstraints c, int shift) {
    // Each set bit freezes an axis: the lowest three bits stand for movement along x, y and z, the
    // next three for turning about them. The bits 010 with shift 0 give (1, 0, 1), which stops
    // movement along y.
    const auto bits = static_cast<uint8_t>(c) >> shift;
    return btVector3((bits & 1) ? 0.0f : 1.0f, (bits & 2) ? 0.0f : 1.0f, (bits & 4) ? 0.0f : 1.0f);
  }

  // Applies the component's settings to the Bullet body (not in the world).
  void ApplyMass(BodyRec& rec) {
    btRigidBody* rigid = rec.rigid.get();
    if (rec.kinematic) {
      // It heads for where it is until its node or MovePosition says otherwise.
      rec.motion->transform = rigid->getWorldTransform();
      rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
      rigid->setMassProps(0, btVector3(0, 0, 0));
      rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet reads the motion state of a kinematic body only while that body is not asleep, so
      // this one must not be allowed to fall asleep.
      rigid->forceActivationState(DISABLE_DEACTIVATION);
      rigid->setLinearVelocity(btVector3(0, 0, 0));
      rigid->setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      rec.compound->calculateLocalInertia(rec.mass, inertia);
      rigid->setCollisionFlags(rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->setMassProps(rec.mass, inertia);
      rigid->updateInertiaTensor();
      // The state that forbids sleeping resists an ordinary change of state, so it has to be
      // forced. Without this, a body that was kinematic once would not rest again after becoming
      // dynamic.
      if (rigid->getActivationState() == DISABLE_DEACTIVATION) rigid->forceActivationState(ACTIVE_TAG);
      rigid->activate(true);
    }
  }

  void ApplyFactors(BodyRec& rec) {
    rec.rigid->setLinearFactor(FreeAxes(rec.constraints, 0));
    const btVector3 angular = FreeAxes(rec.constraints, 3);
    rec.rigid->setAngularFactor(angular);
    // The factors limit what forces and impulses add from now on. Velocity the body already has
    // along a frozen axis would carry on, so it is removed here.
    rec.rigid->setAngularVelocity(rec.rigid->getAngularVelocity() * angular);
    rec.rigid->setLinearVelocity(rec.rigid->getLinearVelocity() * FreeAxes(rec.constraints, 0));
  }

  void ReadSettings(BodyRec& rec) {
    const Rigidbody& rb = *rec.body;
    rec.kinematic = rb.isKinematic;
    rec.useGravity = rb.useGravity;
    // Bullet takes a mass of 0 to mean an immovable object, so even a weightless dynamic body gets
    // a tiny mass. The drags are held to the range from 0 to 1 that Bullet's damping covers.
    // SyncBody must clamp in the same way, or it would see a change at each step.
    rec.mass = std::max(rb.mass, 1e-4f);
    rec.drag = std::clamp(rb.drag, 0.0f, 1.0f);
    rec.angularDrag = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    rec.constraints = rb.constraints;
  }

  // Builds a body's compound from its parts and puts it (back) into the simulation.
  void RebuildBody(int32_t b) {
    BodyRec& rec = B(b);
    btRigidBody* rigid = rec.rigid.get();
    // The body leaves the simulation while its shape, mass and flags change. Adding it again also
    // discards its old pairs, so that Meet judges them by the new settings.
    if (rec.inWorld) dynamics->removeRigidBody(rigid);
    rec.inWorld = false;
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rec.parts.size()));
    // The large start value lets the first part set the friction. A body gets the lowest friction
    // and the highest bounciness of its parts: frictions 0.6 and 0.2 give 0.2, bouncinesses 0 and
    // 0.5 give 0.5. Without parts it keeps 0.5 and 0.
    float friction = rec.parts.empty() ? 0.5f : 1e9f;
    float bounciness = 0.0f;
    for (int32_t s : rec.parts) {
      const ColliderRec& part = C(s);
      // Children are added in the order of the parts list, so a child number that Bullet reports
      // can be used directly as an index into that list.
      compound->addChildShape(btTransform(ToBt(part.childRotation), ToBt(part.childPosition)),
                              part.object->getCollisionShape());
      friction = std::min(friction, part.params.friction);
      bounciness = std::max(bounciness, part.params.bounciness);
    }
    rigid->setCollisionShape(compound.get());
    rec.compound = std::move(compound);
    rigid->setFriction(friction);
    rigid->setRestitution(bounciness);
    // The settings are read first because the mass depends on them, and the compound must already
    // be filled because the inertia is worked out from it.
    ReadSettings(rec);
    ApplyMass(rec);
    ApplyFactors(rec);
    rigid->setDamping(rec.drag, rec.angularDrag);
    dynamics->addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rigid->setGravity(GravityFor(rec));  // after adding: adding sets the world's gravity
    dynamics->updateSingleAabb(rigid);
    rec.inWorld = true;
    rec.dirty = false;
  }

  void FlushDirtyBodies() {
    for (size_t b = 0; b < bodies.size(); ++b) {
      // Rebuilding is put off to here, so a body whose parts changed several times at once is
      // rebuilt once.
      if (bodies[b].body && bodies[b].dirty) RebuildBody(static_cast<int32_t>(b));
    }
  }

  // Picks up changed settings and a node moved by the game.
  void SyncBody(int32_t b) {
    BodyRec& rec = B(b);
    const Rigidbody& rb = *rec.body;
    if (rb.isKinematic != rec.kinematic) {
      rec.dirty = true;  // rebuilt below, with every setting
    } else {
      const float mass = std::max(rb.mass, 1e-4f);
      // A kinematic body has mass 0 in Bullet, so a new mass is left alone for now. It is read
      // when the body turns dynamic, which rebuilds it.
      if (mass != rec.mass && !rec.kinematic) {
        rec.mass = mass;
        btVector3 inertia(0, 0, 0);
        rec.compound->calculateLocalInertia(mass, inertia);
        rec.rigid->setMassProps(mass, inertia);
        rec.rigid->updateInertiaTensor();
      }
      const float drag = std::clamp(rb.drag, 0.0f, 1.0f), angularDrag = std::clamp(rb.angularDrag, 0.0f, 1.0f);
      if (drag != rec.drag || angularDrag != rec.angularDrag) {
        rec.drag = drag;
        rec.angularDrag = angularDrag;
        rec.rigid->setDamping(drag, angularDrag);
      }
      if (rb.constraints != rec.constraints) {
        rec.constraints = rb.constraints;
        ApplyFactors(rec);
      }
      if (rb.useGravity != rec.useGravity) {
        rec.useGravity = rb.useGravity;
        // A resting body must be woken after this, or it would go on sleeping in mid-air when its
        // gravity is switched on.
        rec.rigid->setGravity(GravityFor(rec));
        rec.rigid->activate(true);
      }
    }
    const Transform& t = rb.transform();
    if (t.changeCount() == rec.nodeChanges) return;
    rec.nodeChanges = t.changeCount();
    const glm::mat4& m = t.localToWorldMatrix();
    // After a step the node carries the placement that WriteBack gave it and recorded, so this
    // test also keeps the simulation's own result from being taken for a move by the game.
    if (SameBits(m, rec.nodeMatrix)) return;
    rec.nodeMatrix = m;
    const btTransform x(ToBt(t.rotation()), ToBt(glm::vec3(m[3])));
    btRigidBody* rigid = rec.rigid.get();
    rec.motion->transform = x;
    rigid->setWorldTransform(x);
    // A kinematic body keeps its old interpolation transform on purpose: Bullet derives its
    // velocity from the way between that and the new place. A node moved by 0.1 in a step of 0.02
    // gives a velocity of 5, with which it pushes what it meets.
    if (!rec.kinematic) {
      // A teleport: the velocity stays.
      rigid->setInterpolationWorldTransform(x);
      rigid->activate(true);
    }
    if (rec.inWorld) dynamics->updateSingleAabb(rigid);
  }

  // Applies what the game asked of the bodies since the last step.
  void PrepareBodies() {
    for (BodyRec& rec : bodies) {
      if (!rec.body) continue;
      Rigidbody& rb = *rec.body;
      btRigidBody* rigid = rec.rigid.get();
      if (rb.pendingPosition_ || rb.pendingRotation_) {
        btTransform x = rigid->getWorldTransform();
        // Starts from where the body is already heading, so a request for a position alone keeps a
        // rotation set through the node, and the other way round.
        if (rec.kinematic) x = rec.motion->transform;
        if (rb.pendingPosition_) x.setOrigin(ToBt(*rb.pendingPosition_));
        if (rb.pendingRotation_) x.setRotation(ToBt(glm::normalize(*rb.pendingRotation_)));
        rb.pendingPosition_.reset();
        rb.pendingRotation_.reset();
        rec.motion->transform = x;
        if (rec.kinematic) {
          // The node is moved after the step by WriteBack; until then it stays where it was. A
          // dynamic body is put in its new place at once.
          rec.moveTarget = true;
        } else {
          rigid->setWorldTransform(x);
          rigid->setInterpolationWorldTransform(x);
          rigid->activate(true);
          dynamics->updateSingleAabb(rigid);
        }
      }
      if (!rec.kinematic) {
        const btVector3 linear = FreeAxes(rec.constraints, 0), angular = FreeAxes(rec.constraints, 3);
        // The order gives the result: the velocity is set first, and forces and impulses then add
        // to it. A velocity of 2 and an impulse of 3 on a mass of 1 leave a velocity of 5.
        if (rb.pendingVelocity_) {
          rigid->setLinearVelocity(ToBt(*rb.pendingVelocity_) * linear);
          rigid->activate(true);
        }
        if (rb.pendingAngularVelocity_) {
          rigid->setAngularVelocity(ToBt(*rb.pendingAngularVelocity_) * angular);
          rigid->activate(true);
        }
        if (rb.pendingForce_ != glm::vec3(0.0f)) {
          rigid->applyCentralForce(ToBt(rb.pendingForce_));
          rigid->activate(true);
        }
        if (rb.pendingImpulse_ != glm::vec3(0.0f)) {
          rigid->applyCentralImpulse(ToBt(rb.pendingImpulse_));
          rigid->activate(true);
        }
        if (rb.pendingWake_) rigid->activate(true);
        // Comes after waking and pushing, so a request to sleep wins over the others made in the
        // same interval.
        if (rb.pendingSleep_) {
          rigid->setLinearVelocity(btVector3(0, 0, 0));
          rigid->setAngularVelocity(btVector3(0, 0, 0));
          rigid->forceActivationState(ISLAND_SLEEPING);
        }
        rec.stepVelocity = ToGlm(rigid->getLinearVelocity());
      }
      // Cleared for kinematic bodies as well, which drop such requests. Otherwise a push from long
      // ago would take effect on the day the body turns dynamic.
      rb.pendingVelocity_.reset();
      rb.pendingAngularVelocity_.reset();
      rb.pendingForce_ = glm::vec3(0.0f);
      rb.pendingImpulse_ = glm::vec3(0.0f);
      rb.pendingWake_ = false;
      rb.pendingSleep_ = false;
    }
  }

  // Puts each moved body's node where the body is, then its colliders.
  void WriteBack() {
    for (size_t b = 0; b < bodies.size(); ++b) {
      BodyRec& rec = bodies[b];
      if (!rec.body) continue;
      btRigidBody* rigid = rec.rigid.get();
      Transform& t = rec.body->transform();
      if (rec.kinematic) {
        rec.stepVelocity = ToGlm(rigid->getLinearVelocity());
        // Without a target, the kinematic body's place came from its node in the first place, and
        // there is nothing to write.
        if (!rec.moveTarget) continue;
        rec.moveTarget = false;
        t.SetPositionAndRotation(ToGlm(rec.motion->transform.getOrigin()), ToGlm(rec.motion->transform.getRotation()));
      } else {
        // (Not only active bodies: one that fell asleep in this step still moved in it.)
        const btTransform& x = rigid->getWorldTransform();
        const glm::vec3 position = ToGlm(x.getOrigin());
        // With rotation frozen the node keeps its exact rotation, untouched by the rounding of its
        // passage through Bullet.
        const bool turns = !rec.body->freezeRotation();
        const glm::quat rotation = ToGlm(x.getRotation());
        // A body at rest leaves its node alone. Writing the same values could raise the node's
        // change count and make everything that watches it look again.
        if (position == glm::vec3(rec.nodeMatrix[3]) && (!turns || rotation == t.rotation())) continue;
        t.SetPosition(position);
        if (turns) t.SetRotation(rotation);
        if (rec.inWorld) dynamics->updateSingleAabb(rigid);
      }
      rec.nodeMatrix = t.localToWorldMatrix();
      rec.nodeChanges = t.changeCount();
      // The colliders now read their nodes, which moved along with the body. This updates their
      // centres and queues them for the trigger pass that follows, so overlaps are tested where
      // the bodies ended up.
      for (size_t i = 0; i < rec.colliders.size(); ++i) SyncCollider(rec.colliders[i], false);
    }
    FlushDirtyBodies();
  }

  void ApplyGravity() {
    if (Physics::gravity() == appliedGravity) return;
    appliedGravity = Physics::gravity();
    dynamics->setGravity(ToBt(appliedGravity));
    for (BodyRec& rec : bodies) {
      if (!rec.body) continue;
      // Bullet's call above gives the world's gravity to active bodies, including those that opted
      // out, and misses sleeping ones. Setting it again for each body corrects both.
      rec.rigid->setGravity(GravityFor(rec));
      if (!rec.kinematic && rec.useGravity) rec.rigid->activate(true);
    }
  }

  // Catches up with moved nodes; at a physics step also with changed authored fields.
  void SyncAll(bool checkFields) {
    if (!checkFields && Transform::changeEpoch() == syncedEpoch) {
      FlushDirtyBodies();
      return;  // no node anywhere has moved since the last sync
    }
    syncedEpoch = Transform::changeEpoch();  // syncing reads nodes and never moves one
    for (size_t b = 0; b < bodies.size(); ++b) {
      if (bodies[b].body) SyncBody(static_cast<int32_t>(b));
    }
    FlushDirtyBodies();
    for (size_t s = 0; s < watches.size(); ++s) {
      if (watches[s].transform) SyncCollider(static_cast<int32_t>(s), checkFields);
    }
    // Needed a second time, since a part whose shape, size or trigger flag changed marks its body
    // during the loop above.
    FlushDirtyBodies();
  }

  // ---- Triggers ----

  bool Eligible(const ColliderRec& x, const ColliderRec& y) const {
    if (!x.params.trigger && !y.params.trigger) return false;
    // Besides needing at least one trigger, the pair must not be one thing with itself: colliders
    // of the same body or on the same node are left out. Two bodiless colliders that have both
    // stood still since they joined are left out as well, so fixed scenery inside a fixed trigger
    // reports nothing.
    if (x.body >= 0 && x.body == y.body) return false;
    if (&x.collider->gameObject() == &y.collider->gameObject()) return false;
    if (x.body < 0 && y.body < 0 && !x.collider->hasMoved_ && !y.collider->hasMoved_) return false;
    return LayersMeet(x.collider->gameObject().layer(), y.collider->gameObject().layer());
  }

  // Whether two shapes intersect. Convex pairs ask GJK for the distance of their cores
  // (a box shrunk by its margin, a capsule's segment, a ball's centre) against the margins:
  // no penetration depth is needed, only the answer.
  // The shape of a collider record as plain numbers, for the exact tests.
  struct Simple {
    ColliderShape::Kind kind;
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 half;   // box
    float radius;     // sphere, capsule
    Segment segment;  // sphere (a point), capsule
  };

  static Simple SimpleOf(const ColliderRec& rec) {
    // The extents mean different things by kind, and each test reads just the fields that suit its
    // kind. A ball gets a segment of zero length at its centre, so it can be treated as a capsule.
    Simple s{rec.params.shape.kind, rec.center, rec.rotation, rec.dims * 0.5f, rec.dims.x, {rec.center, rec.center}};
    if (s.kind == ColliderShape::Kind::Capsule) {
      glm::vec3 axis(0.0f);
      axis[std::clamp(rec.params.shape.axis, 0, 2)] = 1.0f;
      // From the centre to the middle of each rounded end. A height of 2 and a radius of 0.5 give
      // 1 - 0.5 = 0.5 either way.
      const glm::vec3 half = rec.rotation * axis * std::max(rec.dims.y * 0.5f - rec.dims.x, 0.0f);
      s.segment = {rec.center - half, rec.center + half};
    }
    return s;
  }

  // 1: they intersect, 0: they do not, -1: no short answer for these shapes (box against
  // box, meshes: those go to Bullet, whose boxes have edges rounded by their margin).
  static int SimpleOverlap(const Simple& a, const Simple& b, bool touching) {
    using Kind = ColliderShape::Kind;
    auto round = [](Kind k) { return k == Kind::Sphere || k == Kind::Capsule; };
    const Kind kx = a.kind, ky = b.kind;
    if (kx == Kind::Mesh || ky == Kind::Mesh || (kx == Kind::Box && ky == Kind::Box)) return -1;
    auto within = [touching](float d2, float reach) {
      // Squares are compared to save the root. Two balls of radius 0.5 whose centres are 1 apart
      // have 1 against 1: an overlap when touching counts, none otherwise.
      return touching ? d2 <= reach * reach : d2 < reach * reach;
    };
    if (round(kx) && round(ky)) {
      return within(SegmentSegmentDistance2(a.segment, b.segment), a.radius + b.radius) ? 1 : 0;
    }
    const Simple& box = kx == Kind::Box ? a : b;
    const Simple& other = kx == Kind::Box ? b : a;
    const glm::quat inv = glm::inverse(box.rotation);
    // In the box's own frame its faces lie along the axes, which reduces the rest to a segment
    // against plain ranges.
    const Segment local{inv * (other.segment.a - box.center), inv * (other.segment.b - box.center)};
    // Clear of the box grown by the radius on some axis: apart.
    const glm::vec3 lo = glm::min(local.a, local.b) - glm::vec3(other.radius);
    const glm::vec3 hi = glm::max(local.a, local.b) + glm::vec3(other.radius);
    // The comparisons are strict, so a shape that just touches a face is not turned away here and
    // gets its answer from the exact distance.
    if (glm::any(glm::greaterThan(lo, box.half)) || glm::any(glm::lessThan(hi, -box.half))) return 0;
    // Deep inside is the common case: the segment's point nearest the box's centre.
    if (PointBoxDistance2(ClosestOnSegment(glm::vec3(0.0f), local), box.half) == 0.0f) return 1;
    return within(SegmentBoxDistance2(local, box.half), other.radius) ? 1 : 0;
  }

  bool Overlapping(int32_t x, int32_t y, bool touching) {
    const int quick = SimpleOverlap(SimpleOf(C(x)), SimpleOf(C(y)), touching);
    if (quick >= 0) return quick == 1;
    // Reached for box against box and for meshes. It reads the objects' own transforms, which
    // SyncCollider keeps up to date even for parts that are in no world.
    return Overlapping(C(x).object.get(), C(y).object.get(), touching);
  }

  bool Overlapping(btCollisionObject* a, btCollisionObject* b, bool touching) {
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    if (sa->isConvex() && sb->isConvex()) {
      const auto* ca = static_cast<const btConvexShape*>(sa);
      const auto* cb = static_cast<const btConvexShape*>(sb);
      const btTransform& ta = a->getWorldTransform();
      const btTransform& tb = b->getWorldTransform();
      btGjkEpaSolver2::sResults result;
      btVector3 guess = tb.getOrigin() - ta.getOrigin();
      // The solver needs a direction to start from, and two shapes with the same centre would
      // offer none.
      if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
      if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, result)) {
        // The measured distance runs between the cores without their margins, so the margins are
        // taken off. Cores 0.05 apart with margins of 0.04 each give -0.03, an overlap.
        const btScalar gap = result.distance - ca->getMargin() - cb->getMargin();
        return touching ? gap <= 0 : gap < 0;
      }
      // The distance call also fails when the cores themselves intersect, which is a plain yes.
      // Any other failure, and shapes that are not convex, go on to Bullet's contact test.
      if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    }
    OverlapTest test(touching);
    dynamics->contactPairTest(a, b, test);
    return test.hit;
  }

  Pair MakePair(int32_t x, int32_t y) const {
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

  void Consider(int32_t s, int32_t o) {
    if (o == s) return;
    const ColliderRec& other = C(o);
    // When both moved, each finds the other, and the one in the lower slot records the pair. With
    // slots 3 and 8, the examination of 8 skips 3 and that of 3 adds the pair.
    if (other.examine && o < s) return;  // that one's own examination covers the pair
    const ColliderRec& rec = C(s);
    // The cheap rules come before the shape test. Just touching does not count as being inside a
    // trigger.
    if (!Eligible(rec, other)) return;
    if (!Overlapping(s, o, false)) return;
    foundPairs.push_back(MakePair(s, o));
  }

  void Examine(int32_t s) {
    ColliderRec& rec = C(s);
    btVector3 lo, hi;
    rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), lo, hi);
    candidates.clear();
    Collector collect(candidates);
    triggerBroadphase->aabbTest(lo, hi, collect);
    // A solid collider needs only triggers to compare with. A trigger also meets solids, so it has
    // to search the simulation's tree as well.
    if (rec.mode == Mode::Trigger) broadphase->aabbTest(lo, hi, collect);
    for (size_t i = 0; i < candidates.size(); ++i) {
      const btCollisionObject* obj = candidates[i];
      const int kind = obj->getUserIndex();
      const int32_t idx = obj->getUserIndex2();
      if (kind == kBody) {
        // A body appears as one object whose box spans all its parts, so each part is tried
        // separately and the pairs name real colliders.
        const auto& parts = B(idx).parts;
        for (size_t k = 0; k < parts.size(); ++k) Consider(s, parts[k]);
      } else if (kind == kSolo || kind == kTrigger) {
        Consider(s, idx);
      }
    }
  }

  // Pushes the exits, enters and stays between two sorted sets of pairs.
  void Diff(const std::vector<Pair>& before, const std::vector<Pair>& after, bool collision) {
    auto push = [&](const Pair& p, Phase phase) { reports.push_back(Report{collision, phase, p}); };
    // One walk for each phase puts all exits first, then the enters, then the stays, each group in
    // key order. With A and B before and B and C after, the reports are exit A, enter C, stay B.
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
          // The newer pair is reported because its contact range and velocity belong to this step.
          if (phase == Phase::Stay) push(after[j], phase);
          ++i;
          ++j;
        }
      }
    }
  }

  void TriggerPass() {
    foundPairs.clear();
    for (auto [s, reg] : moved) {
      // All marks are set before the first examination, because Consider looks at the other
      // collider's mark to decide which of the two records the pair.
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
    for (const Pair& p : overlaps) {
      // A pair with a moved collider survives only if it was found again just now; leaving it out
      // here is what makes it an exit. A pair in which neither moved is kept without testing its
      // shapes, so still overlaps cost almost nothing.
      if (C(p.a).examine || C(p.b).examine) continue;
      while (j < foundPairs.size() && KeyLess(foundPairs[j], p)) nextOverlaps.push_back(foundPairs[j++]);
      // Both lists are sorted, so putting the smaller key first keeps the merged list sorted for
      // Diff and for the next step.
      nextOverlaps.push_back(p);
    }
    while (j < foundPairs.size()) nextOverlaps.push_back(foundPairs[j++]);
    Diff(overlaps, nextOverlaps, false);
    overlaps.swap(nextOverlaps);
    for (auto [s, reg] : moved) {
      if (!Valid(s, reg)) continue;
      C(s).examine = false;
      C(s).queued = false;
      // From here on a change of place counts as movement and no longer as the first placement.
      C(s).settled = true;
    }
    moved.clear();
  }

  // ---- Contacts ----

  int32_t PartOf(const btCollisionObject* obj, int index) const {
    const int kind = obj->getUserIndex();
    if (kind == kSolo) return obj->getUserIndex2();
    if (kind != kBody) return -1;
    const auto& parts = B(obj->getUserIndex2()).parts;
    if (parts.empty()) return -1;
    // For a compound, Bullet gives the number of the child that was touched, which is the position
    // in the parts list. A number outside the list falls back to the first part.
    return parts[index >= 0 && static_cast<size_t>(index) < parts.size() ? static_cast<size_t>(index) : 0];
  }

  glm::vec3 VelocityOf(int32_t s) const {
    const ColliderRec& rec = C(s);
    if (rec.body >= 0) return B(rec.body).stepVelocity;
    // A solo has no velocity in Bullet's sense, so its shift since the end of the last step is
    // divided by the step time: 0.1 in 0.02 seconds is 5. SettleSolos and the increase of the step
    // number must come after the contact pass, as both change what this reads.
    if (rec.awake && rec.lastMoveStep == step) return (rec.center - rec.stepStartCenter) / Time::fixedDeltaTime();
    return glm::vec3(0.0f);
  }

  void ContactPass() {
    rawContacts.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      // A manifold lasts as long as the two bounding boxes overlap, so it may well hold no point.
      if (points == 0) continue;
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& cp = m->getContactPoint(k);
        int32_t s0 = PartOf(m->getBody0(), cp.m_index0);
        int32_t s1 = PartOf(m->getBody1(), cp.m_index1);
        // Leaves out contacts with no collider behind them, such as those of a body that has no
        // parts.
        if (s0 < 0 || s1 < 0 || s0 == s1) continue;
        glm::vec3 normal = ToGlm(cp.m_normalWorldOnB);  // from body 1 towards body 0
        // The points of a pair must all be stored from the same side, whichever order Bullet used.
        // Swapping the colliders turns the normal round, so it keeps pointing towards the first
        // one.
        if (C(s0).seq > C(s1).seq) {
          std::swap(s0, s1);
          normal = -normal;
        }
        RawContact raw;
        raw.pair = MakePair(s0, s1);
        // The two surfaces are a little apart or inside each other, so the middle between their
        // points is reported.
        raw.point = (ToGlm(cp.getPositionWorldOnA()) + ToGlm(cp.getPositionWorldOnB())) * 0.5f;
        raw.normal = normal;
        raw.separation = cp.getDistance();
        raw.order = static_cast<uint32_t>(rawContacts.size());
        rawContacts.push_back(raw);
      }
    }
    // (std::stable_sort would take a buffer from the heap every step.)
    std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
      return KeyLess(x.pair, y.pair) || (KeyEqual(x.pair, y.pair) && x.order < y.order);
    });
    nextContacts.clear();
    for (uint32_t i = 0; i < rawContacts.size();) {
      // After sorting, the points of a pair lie side by side, even if they came from several
      // manifolds. Points sorted as P, P, Q give P the range 0 with count 2 and Q the range 2 with
      // count 1.
      uint32_t e = i + 1;
      while (e < rawContacts.size() && KeyEqual(rawContacts[e].pair, rawContacts[i].pair)) ++e;
      Pair p = rawContacts[i].pair;
      p.first = i;
      p.count = e - i;
      p.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
      nextContacts.push_back(p);
      i = e;
    }
    Diff(contacts, nextContacts, true);
    contacts.swap(nextContacts);
  }

  // Solos that stood still this step go back to sleep.
  void SettleSolos() {
    // Closes the gaps in place: entries that stay are copied down to the write position. If the
    // middle one of 4, 7, 9 stood still, the list ends as 4, 9.
    size_t w = 0;
    for (size_t i = 0; i < awake.size(); ++i) {
      const auto [s, reg] = awake[i];
      if (!Valid(s, reg) || !C(s).awake) continue;
      ColliderRec& rec = C(s);
      if (rec.lastMoveStep != step) {
        rec.awake = false;
        if (rec.mode == Mode::Solo) rec.object->forceActivationState(ISLAND_SLEEPING);
        continue;
      }
      // The next step's shift is measured from here. This runs after the contact pass, which still
      // needed the old mark.
      rec.stepStartCenter = rec.center;
      awake[w++] = awake[i];
    }
    awake.resize(w);
  }

  // ---- Reports ----

  template <class Call>
  void Tell(int32_t self, uint32_t selfReg, int32_t other, uint32_t otherReg, Call call) {
    // Tested again before each call, because the handler before it may have removed either
    // collider or refilled its slot.
    auto valid = [&] { return Valid(self, selfReg) && Valid(other, otherReg); };
    if (!valid()) return;
    Collider* me = C(self).collider;
    // Held as Refs because a handler may destroy a node; the loop below then gets null and stops.
    // The collider's own node is told first and then its body's node, unless they are the same and
    // would be told twice.
    Ref<GameObject> nodes[2] = {Ref<GameObject>(&me->gameObject()), Ref<GameObject>()};
    if (C(self).body >= 0) {
      GameObject& bodyNode = B(C(self).body).body->gameObject();
      if (&bodyNode != &me->gameObject()) nodes[1] = Ref<GameObject>(&bodyNode);
    }
    for (const Ref<GameObject>& node : nodes) {
      // Goes by index and asks for the size each time round, since handlers may add or remove
      // components while the loop runs.
      for (size_t k = 0;; ++k) {
        GameObject* g = node.get();
        if (!g || k >= g->components().size()) break;
        Component* c = g->components()[k].get();
        if (!c->isActiveAndEnabled()) continue;
        if (!valid()) return;
        call(*c, *C(other).collider);
      }
    }
  }

  void FillCollision(const Report& r, bool first) {
    const Pair& p = r.pair;
    const int32_t self = first ? p.a : p.b, other = first ? p.b : p.a;
    collision.collider = Ref<Collider>(C(other).collider);
    collision.rigidbody = Ref<Rigidbody>(C(other).body >= 0 ? B(C(other).body).body : nullptr);
    collision.thisCollider = Ref<Collider>(C(self).collider);
    collision.contacts.clear();
    // The pair of an exit comes from the step before, and the points its range refers to have been
    // overwritten, so the contacts stay empty.
    if (r.phase == Phase::Exit) {
      collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
      return;
    }
    // Stored as second minus first, which is how the first side sees it. For a ball falling at
    // (0,-5,0) on a still floor, the ball gets (0,5,0) and, if it was made first, the floor gets
    // the negative of it. Normals are turned in the same way.
    collision.relativeVelocity = first ? p.relativeVelocity : -p.relativeVelocity;
    for (uint32_t i = p.first; i < p.first + p.count; ++i) {
      const RawContact& raw = rawContacts[i];
      collision.contacts.push_back(ContactPoint{raw.point, first ? raw.normal : -raw.normal, raw.separation});
    }
  }

  void Dispatch() {
    for (size_t i = 0; i < reports.size(); ++i) {
      const Report r = reports[i];
      for (bool first : {true, false}) {
        const int32_t self = first ? r.pair.a : r.pair.b, other = first ? r.pair.b : r.pair.a;
        const uint32_t selfReg = first ? r.pair.regA : r.pair.regB, otherReg = first ? r.pair.regB : r.pair.regA;
        // Stops at once when either collider is gone, so after a handler of the first side removed
        // one of them, the second side is not told.
        if (!Valid(self, selfReg) || !Valid(other, otherReg)) break;
        if (r.collision) {
          FillCollision(r, first);
          Tell(self, selfReg, other, otherReg, [&](Component& c, Collider&) {
            switch (r.phase) {
              case Phase::Enter:
                c.OnCollisionEnter(collision);
                break;
              case Phase::Stay:
                c.OnCollisionStay(collision);
                break;
              case Phase::Exit:
                c.OnCollisionExit(collision);
                break;
            }
          });
        } else {
          Tell(self, selfReg, other, otherReg, [&](Component& c, Collider& o) {
            switch (r.phase) {
              case Phase::Enter:
                c.OnTriggerEnter(o);
                break;
              case Phase::Stay:
                c.OnTriggerStay(o);
                break;
              case Phase::Exit:
                c.OnTriggerExit(o);
                break;
            }
          });
        }
      }
    }
    reports.clear();
  }

  // ---- The step ----

  void Step() {
    ApplyGravity();
    // Nodes and settings come in before the queued requests, so a requested position overrides a
    // node moved in the same interval.
    SyncAll(true);
    PrepareBodies();
    const btScalar dt = Time::fixedDeltaTime();
    // With 0 substeps allowed, Bullet advances exactly once by dt and does not interpolate, so one
    // call here is one step of the simulation.
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    TriggerPass();
    ContactPass();
    SettleSolos();
    // Raised before the handlers run, so a solo that a handler moves is counted as moving in the
    // coming step.
    ++step;
    Dispatch();
  }

  // ---- Queries ----

  struct RayFilter : public btCollisionWorld::RayResultCallback {
    const Impl* w;
    uint32_t mask;
    bool hitTriggers;
    RayFilter(const Impl& world, int layerMask, bool triggersToo)
        : w(&world), mask(static_cast<uint32_t>(layerMask)), hitTriggers(triggersToo) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      switch (obj->getUserIndex()) {
        case kBody:
          return true;  // each part is checked on its own
        case kTrigger:
          if (!hitTriggers) return false;
          [[fallthrough]];
        case kSolo:
          // For a lone object the layer is checked here already, which spares Bullet the exact ray
          // test against its shape.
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
        // When the ray hits a compound, Bullet puts the number of the child into the triangle
        // index, and that number is the position in the parts list.
        const int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        s = parts[i >= 0 && static_cast<size_t>(i) < parts.size() ? static_cast<size_t>(i) : 0];
      } else if (kind == kSolo || kind == kTrigger) {
        s = obj->getUserIndex2();
        // Only for a mesh is the index a real triangle; for other shapes the hit reports -1.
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

  struct ClosestRay : public RayFilter {
    using RayFilter::RayFilter;
    int32_t slot = -1;
    int triangle = -1;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int tri = -1;
      const int32_t s = Accept(r, tri);
      // Returning the fraction unchanged makes Bullet carry on as if the object had not been
      // there, so a left-out collider does not hide what lies behind it.
      if (s < 0 || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      slot = s;
      triangle = tri;
      // Some shapes give their normal in their own axes. It has to be turned into world axes here,
      // while the object is still at hand.
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
  };

  struct RayHitRec {
    int32_t slot;
    btScalar fraction;
    btVector3 normal;
    int triangle;
  };

  struct AllRays : public RayFilter {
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
      // A mesh can report several triangles along one ray, so an existing entry is replaced when
      // the new hit is nearer. The returned fraction does not shrink, which keeps the ray at full
      // length for the colliders behind.
      for (RayHitRec& h : *hits) {
        if (h.slot != s) continue;
        if (r.m_hitFraction < h.fraction) h = RayHitRec{s, r.m_hitFraction, n, tri};
        return m_closestHitFraction;
      }
      hits->push_back(RayHitRec{s, r.m_hitFraction, n, tri});
      return m_closestHitFraction;
    }
  };

  static bool RayArgs(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN, which fails any comparison, is refused together
    // with zero lengths and negative distances.
    if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
    unit = direction / len;
    length = std::min(maxDistance, kMaxRayDistance);
    return true;
  }

  void FillHit(RaycastHit& hit, const glm::vec3& origin, const glm::vec3& unit, float length, int32_t slot,
               btScalar fraction, const btVector3& normal, int triangle) const {
    // The fraction runs along the shortened ray and not along the caller's distance, so it is
    // multiplied by the same length that was used to cast it: 0.25 of 20 is 5.
    hit.distance = fraction * length;
    hit.point = origin + unit * hit.distance;
    const glm::vec3 n = ToGlm(normal);
    const float nl = glm::length(n);
    hit.normal = nl > 0.0f ? n / nl : glm::vec3(0.0f);
    hit.triangleIndex = triangle;
    hit.collider = Ref<Collider>(C(slot).collider);
  }

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit, int mask,
               bool hitTriggers) {
    glm::vec3 unit;
    float length;
    if (!RayArgs(direction, maxDistance, unit, length)) return false;
    SyncAll(false);
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    ClosestRay ray(*this, mask, hitTriggers);
    dynamics->rayTest(from, to, ray);
    // The same collector goes through both worlds and keeps its nearest fraction, so a trigger
    // replaces the solid hit only if it is no farther away.
    if (hitTriggers) triggers->rayTest(from, to, ray);
    if (ray.slot < 0) return false;
    if (hit) FillHit(*hit, origin, unit, length, ray.slot, ray.m_closestHitFraction, ray.normal, ray.triangle);
    return true;
  }

  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  std::vector<RaycastHit>& out, int mask, bool hitTriggers) {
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
    std::sort(rayHits.begin(), rayHits.end(), [this](const RayHitRec& x, const RayHitRec& y) {
      // Hits at the same distance are ordered by creation, which makes the result the same from
      // run to run.
      return x.fraction != y.fraction ? x.fraction < y.fraction : C(x.slot).seq < C(y.slot).seq;
    });
    for (const RayHitRec& h : rayHits) {
      RaycastHit hit;
      FillHit(hit, origin, unit, length, h.slot, h.fraction, h.normal, h.triangle);
      out.push_back(std::move(hit));
    }
  }

  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int mask, bool hitTriggers) {
    out.clear();
    SyncAll(false);
    // A negative radius becomes 0, a query at a single point. The probe shape keeps a tiny radius
    // even then, while the exact tests use 0.
    const float r = std::max(radius, 0.0f);
    probeShape->setUnscaledRadius(std::max(r, 1e-6f));
    probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    candidates.clear();
    Collector collect(candidates);
    const btVector3 lo = ToBt(centre - glm::vec3(r)), hi = ToBt(centre + glm::vec3(r));
    broadphase->aabbTest(lo, hi, collect);
    if (hitTriggers) triggerBroadphase->aabbTest(lo, hi, collect);
    querySlots.clear();
    const Simple ball{ColliderShape::Kind::Sphere, centre, glm::identity<glm::quat>(), glm::vec3(0.0f), r,
                      Segment{centre, centre}};
    auto consider = [&](int32_t s) {
      ColliderRec& rec = C(s);
      if (!LayerInMask(rec.collider->gameObject().layer(), static_cast<uint32_t>(mask))) return;
      // Here touching counts as an overlap, unlike in the trigger pass. The probe object is used
      // only for shapes without a short answer, in practice meshes.
      const int quick = SimpleOverlap(ball, SimpleOf(rec), true);
      if (quick == 1 || (quick < 0 && Overlapping(probe.get(), rec.object.get(), true))) querySlots.push_back(s);
    };
    for (const btCollisionObject* obj : candidates) {
      const int kind = obj->getUserIndex();
      if (kind == kBody) {
        for (int32_t s : B(obj->getUserIndex2()).parts) consider(s);
      } else if (kind == kSolo || kind == kTrigger) {
        consider(obj->getUserIndex2());
      }
    }
    std::sort(querySlots.begin(), querySlots.end(), [this](int32_t x, int32_t y) { return C(x).seq < C(y).seq; });
    // Equal slots have equal creation numbers, so sorting has already put any repeats next to each
    // other.
    querySlots.erase(std::unique(querySlots.begin(), querySlots.end()), querySlots.end());
    for (int32_t s : querySlots) out.push_back(C(s).collider);
  }

  // ---- State ----

  PhysicsWorld& owner;
  PairFilter filter;  // outlives the broadphase that calls it
  // Each of these is built from others declared above it, and members are destroyed in reverse, so
  // both Bullet worlds go before the solver, broadphases, dispatcher and configuration they use.
  // Keep this order when adding one.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btNullPairCache> triggerPairs;
  std::unique_ptr<btDbvtBroadphase> triggerBroadphase;
  std::unique_ptr<btCollisionWorld> triggers;
  std::unique_ptr<btSphereShape> probeShape;
  std::unique_ptr<btCollisionObject> probe;
  glm::vec3 appliedGravity{0.0f};

  std::vector<ColliderRec> colliders;
  std::vector<Watch> watches;  // by collider slot
  std::vector<int32_t> freeColliders;
  std::vector<BodyRec> bodies;
  std::vector<int32_t> freeBodies;
  // Shared by colliders and bodies. It starts at 1 because 0 marks a free slot.
  uint32_t nextReg = 1;
  size_t liveColliders = 0;
  size_t liveBodies = 0;
  uint64_t step = 0;  // the number of the coming step
  uint64_t syncedEpoch = ~0ull;  // Transform::changeEpoch() at the last sync of every node

  std::vector<std::pair<int32_t, uint32_t>> moved;  // colliders to examine at the next trigger pass
  std::vector<std::pair<int32_t, uint32_t>> awake;  // solos moving lately
  // These lists are members so that they keep their memory from step to step. The ones named next
  // are filled by a pass and then swapped with the current ones.
  std::vector<Pair> overlaps, nextOverlaps, foundPairs;
  std::vector<Pair> contacts, nextContacts;
  std::vector<RawContact> rawContacts;
  std::vector<Report> reports;
  std::vector<const btCollisionObject*> candidates;
  std::vector<int32_t> querySlots;
  std::vector<RayHitRec> rayHits;
  std::vector<Collider*> found;
  Collision collision;  // lent to OnCollision* calls
};

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineSubsystem(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep() { impl_->Step(); }

void PhysicsWorld::Add(Collider& collider) {
  // Adding a collider a second time does nothing, and one that belongs to another world is left
  // there until it is removed from it.
  if (collider.world_ == nullptr) impl_->AddCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ == this) impl_->RemoveCollider(collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.world_ == nullptr) impl_->AddBody(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body.world_ == this) impl_->RemoveBody(body);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(false); }

void PhysicsWorld::Refresh(Collider& collider) {
  if (collider.world_ != this) return;
  impl_->SyncCollider(collider.slot_, true);
  // A part that changed has only marked its body so far; without this, the compound would still
  // hold the old shape until the next sync.
  impl_->FlushDirtyBodies();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           int layerMask, bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, int layerMask, bool hitTriggers) {
  impl_->RaycastAll(origin, direction, maxDistance, hits, layerMask, hitTriggers);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int layerMask,
                                 bool hitTriggers) {
  impl_->OverlapSphere(centre, radius, out, layerMask, hitTriggers);
}

PhysicsWorld::BodyState PhysicsWorld::StateOf(const Rigidbody& body) const {
  BodyState state;
  // A body outside this world gets the default state. For others the values come straight from
  // Bullet, so a request still waiting for the next step does not show.
  if (body.world_ != this || body.slot_ < 0) return state;
  const btRigidBody* rigid = impl_->B(body.slot_).rigid.get();
  const btTransform& x = rigid->getWorldTransform();
  state.position = ToGlm(x.getOrigin());
  state.rotation = ToGlm(x.getRotation());
  state.velocity = ToGlm(rigid->getLinearVelocity());
  state.angularVelocity = ToGlm(rigid->getAngularVelocity());
  state.sleeping = rigid->getActivationState() == ISLAND_SLEEPING;
  return state;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  if (collider.world_ != this || collider.slot_ < 0) return nullptr;
  const int32_t b = impl_->C(collider.slot_).body;
  return b >= 0 ? impl_->B(b).body : nullptr;
}

size_t PhysicsWorld::colliderCount() const { return impl_->liveColliders; }
size_t PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
size_t PhysicsWorld::triggerOverlapCount() const { return impl_->overlaps.size(); }
size_t PhysicsWorld::contactCount() const { return impl_->contacts.size(); }
// Counts finished steps. It has already been raised when the callbacks of a step run, so they see
// their own step included.
uint64_t PhysicsWorld::stepCount() const { return impl_->step; }

}  // namespace clinic
