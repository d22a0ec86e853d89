#pragma once

// The inside of the physics world, shared by its parts: the records of colliders and
// bodies and the world's state (PhysicsWorld.cpp: set-up, bodies, contacts, reports and
// the step; PhysicsWorldSync.cpp: colliders and their nodes; PhysicsWorldTriggers.cpp:
// trigger overlaps; PhysicsWorldQueries.cpp: rays and overlap queries). Only those files
// include it.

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
#include "platform/physics/PhysicsWorld.h"

namespace clinic {
namespace physics_world {

// What a Bullet object stands for (its user index; the second user index is the slot).
enum ObjectKind : int {
  kSolo = 1,     // a solid collider in the simulation without a body of its own
  kTrigger = 2,  // a trigger, in the trigger world
  kBody = 3,     // a body, with its solid colliders as one compound shape
  kPart = 4,     // a solid collider of a body (its own object is in no world)
  kProbe = 5,    // the shape of an overlap query
};

enum class Mode : uint8_t { Solo, Trigger, Part };

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

inline bool LayerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

inline bool LayersMeet(int a, int b) { return LayerInMask(b, Physics::LayerCollisionMask(a)); }

inline btScalar MaxRestitution(const btCollisionObject* a, const btCollisionObject* b) {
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
  uint64_t seq = 0;
  uint32_t reg = 0;
  Mode mode = Mode::Solo;
  int32_t body = -1;  // the body it moves with (also for a trigger or mesh under a body)
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;  // owned shape (null when the mesh's own is used)
  std::unique_ptr<MeshData> mesh;
  Params params;
  glm::vec3 dims{0.0f};  // world size the shape was built with
  glm::mat4 nodeMatrix{0.0f};
  glm::vec3 center{0.0f};  // world centre: the object's origin
  glm::quat rotation = glm::identity<glm::quat>();
  glm::vec3 childPosition{0.0f};  // a part: placement relative to its body
  glm::quat childRotation = glm::identity<glm::quat>();
  glm::vec3 stepStartCenter{0.0f};  // a moving solo: its centre at the end of the last step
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
  glm::vec3 stepVelocity{0.0f};
  bool moveTarget = false;  // a kinematic MovePosition / MoveRotation to write back
};

// A pair of colliders, the earlier-made one first; for contacts also its points and
// relative velocity.
struct Pair {
  uint64_t seqA = 0, seqB = 0;
  int32_t a = -1, b = -1;
  uint32_t regA = 0, regB = 0;
  uint32_t first = 0, count = 0;
  glm::vec3 relativeVelocity{0.0f};
};

inline bool KeyLess(const Pair& x, const Pair& y) { return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB; }
inline bool KeyEqual(const Pair& x, const Pair& y) { return x.seqA == y.seqA && x.seqB == y.seqB; }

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

// Collects what an AABB query touches.
struct Collector : public btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out;
  explicit Collector(std::vector<const btCollisionObject*>& o) : out(&o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace physics_world

// The physics world's own files use these names unqualified; no other file includes this
// header.
using namespace physics_world;

struct PhysicsWorld::Impl {
  // Which pairs the simulation lets meet: a dynamic body and any solid collider.
  struct PairFilter : public btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->Meet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };
  explicit Impl(PhysicsWorld& o);
  ~Impl();

  // ---- Slots ----

  int32_t AllocCollider();
  int32_t AllocBody();
  ColliderRec& C(int32_t s) { return colliders[static_cast<size_t>(s)]; }
  const ColliderRec& C(int32_t s) const { return colliders[static_cast<size_t>(s)]; }
  BodyRec& B(int32_t s) { return bodies[static_cast<size_t>(s)]; }
  const BodyRec& B(int32_t s) const { return bodies[static_cast<size_t>(s)]; }

  bool Valid(int32_t s, uint32_t reg) const;
  static void InsertBySeq(std::vector<int32_t>& list, int32_t slot, const std::vector<ColliderRec>& recs);

  // ---- The broadphase filter of the simulation ----

  bool Meet(const btCollisionObject* o0, const btCollisionObject* o1) const;

  // ---- Colliders ----

  int32_t FindOwner(const Collider& c) const;
  static Mode DesiredMode(const ColliderRec& rec);

  // Reads the node's placement; returns the world size the shape should have.
  glm::vec3 ReadPlacement(int32_t s, const Params& p);
  btTransform ObjectTransform(const ColliderRec& rec) const { return btTransform(ToBt(rec.rotation), ToBt(rec.center)); }

  void BuildMesh(ColliderRec& rec);

  // Builds the shape from rec.params and rec.dims and gives it to the object (which must
  // not be in a world).
  void BuildShape(ColliderRec& rec);

  // Puts a collider's object where its mode says (the simulation, the trigger world, or
  // its body's compound).
  void Insert(int32_t s);
  void Withdraw(int32_t s);
  void QueueMoved(int32_t s);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);

  // Moves a collider to another body (or none).
  void Reattach(int32_t s, int32_t newBody);

  // A part's placement relative to its body's node.
  void ReadChildPlacement(int32_t s);

  // Wakes a solo that its node moved: the solver treats it as kinematic from now on, and it
  // stays active (waking bodies it runs into) while it keeps moving.
  void WakeSolo(int32_t s, const glm::vec3& previousCenter);
  static bool FieldsChanged(const Params& built, const Collider& c);

  // Brings one collider in line with its node, and with its authored fields when asked.
  void SyncCollider(int32_t s, bool checkFields);

  // ---- Bodies ----

  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  btVector3 GravityFor(const BodyRec& rec) const;
  static btVector3 FreeAxes(RigidbodyConstraints c, int shift);

  // Applies the component's settings to the Bullet body (not in the world).
  void ApplyMass(BodyRec& rec);
  void ApplyFactors(BodyRec& rec);
  void ReadSettings(BodyRec& rec);

  // Builds a body's compound from its parts and puts it (back) into the simulation.
  void RebuildBody(int32_t b);
  void FlushDirtyBodies();

  // Picks up changed settings and a node moved by the game.
  void SyncBody(int32_t b);

  // Applies what the game asked of the bodies since the last step.
  void PrepareBodies();

  // Puts each moved body's node where the body is, then its colliders.
  void WriteBack();
  void ApplyGravity();

  // Catches up with moved nodes; at a physics step also with changed authored fields.
  void SyncAll(bool atStep);

  // ---- Triggers ----

  bool Eligible(const ColliderRec& x, const ColliderRec& y) const;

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
  static Simple SimpleOf(const ColliderRec& rec);

  // 1: they intersect, 0: they do not, -1: no short answer for these shapes (box against
  // box, meshes: those go to Bullet, whose boxes have edges rounded by their margin).
  static int SimpleOverlap(const Simple& a, const Simple& b, bool touching);
  bool Overlapping(int32_t x, int32_t y, bool touching);
  bool Overlapping(btCollisionObject* a, btCollisionObject* b, bool touching);
  Pair MakePair(int32_t x, int32_t y) const;
  void Consider(int32_t s, int32_t o);
  void Examine(int32_t s);

  // Pushes the exits, enters and stays between two sorted sets of pairs.
  void Diff(const std::vector<Pair>& before, const std::vector<Pair>& after, bool collision);
  void TriggerPass();

  // ---- Contacts ----

  int32_t PartOf(const btCollisionObject* obj, int index) const;
  glm::vec3 VelocityOf(int32_t s) const;
  void ContactPass();

  // Solos that stood still this step go back to sleep.
  void SettleSolos();

  // ---- Reports ----

  template <class Call>
  void Tell(int32_t self, uint32_t selfReg, int32_t other, uint32_t otherReg, Call call);
  void FillCollision(const Report& r, bool first);
  void Dispatch();

  // ---- The step ----

  void Step();

  // ---- Queries ----

  struct RayFilter;  // PhysicsWorldQueries.cpp

  struct ClosestRay;  // PhysicsWorldQueries.cpp

  struct RayHitRec {
    int32_t slot;
    btScalar fraction;
    btVector3 normal;
    int triangle;
  };

  struct AllRays;  // PhysicsWorldQueries.cpp

  static bool RayArgs(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length);
  void FillHit(RaycastHit& hit, const glm::vec3& origin, const glm::vec3& unit, float length, int32_t slot,
               btScalar fraction, const btVector3& normal, int triangle) const;
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit, int mask,
               bool hitTriggers);
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  std::vector<RaycastHit>& out, int mask, bool hitTriggers);
  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int mask, bool hitTriggers);

  // ---- State ----

  PhysicsWorld& owner;
  PairFilter filter;  // outlives the broadphase that calls it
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
  uint32_t nextReg = 1;
  size_t liveColliders = 0;
  size_t liveBodies = 0;
  uint64_t step = 0;  // the number of the coming step
  uint64_t syncedEpoch = ~0ull;  // Transform::changeEpoch() at the last sync of every node
  uint64_t syncedWatchedEpoch = ~0ull;  // Transform::watchedChangeEpoch() at the last look at every collider
  uint64_t syncedFields = ~0ull;  // ColliderFieldCount::revision() at the last field check

  std::vector<std::pair<int32_t, uint32_t>> moved;  // colliders to examine at the next trigger pass
  std::vector<std::pair<int32_t, uint32_t>> awake;  // solos moving lately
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

}  // namespace clinic
