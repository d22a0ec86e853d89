#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace clinic {

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  gCalculateCombinedRestitutionCallback = &MaxRestitution;
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setForceUpdateAllAabbs(false);
  filter.impl = this;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  appliedGravity = Physics::gravity();
  dynamics->setGravity(ToBt(appliedGravity));
  // Triggers live in a world of their own that never simulates: nothing pays for them
  // while they stand still, and their overlaps are found by the trigger pass alone.
  triggerPairs = std::make_unique<btNullPairCache>();
  triggerBroadphase = std::make_unique<btDbvtBroadphase>(triggerPairs.get());
  triggerBroadphase->m_deferedcollide = true;
  triggers = std::make_unique<btCollisionWorld>(dispatcher.get(), triggerBroadphase.get(), config.get());
  triggers->setForceUpdateAllAabbs(false);
  probeShape = std::make_unique<btSphereShape>(btScalar(1));
  probe = std::make_unique<btCollisionObject>();
  probe->setCollisionShape(probeShape.get());
  probe->setUserIndex(kProbe);
}

PhysicsWorld::Impl::~Impl() {
  for (size_t s = 0; s < colliders.size(); ++s) {
    ColliderRec& rec = colliders[s];
    if (!rec.collider) continue;
    Withdraw(static_cast<int32_t>(s));
    rec.collider->world_ = nullptr;
    rec.collider->slot_ = -1;
    rec.collider->transform().Unwatch();
  }
  for (BodyRec& rec : bodies) {
    if (!rec.body) continue;
    if (rec.inWorld) dynamics->removeRigidBody(rec.rigid.get());
    rec.body->world_ = nullptr;
    rec.body->slot_ = -1;
    rec.body->transform().Unwatch();
  }
  bodies.clear();
  colliders.clear();
}

int32_t PhysicsWorld::Impl::AllocCollider() {
  if (!freeColliders.empty()) {
    const int32_t s = freeColliders.back();
    freeColliders.pop_back();
    colliders[static_cast<size_t>(s)] = ColliderRec{};
    watches[static_cast<size_t>(s)] = Watch{};
    return s;
  }
  colliders.emplace_back();
  watches.emplace_back();
  return static_cast<int32_t>(colliders.size() - 1);
}

int32_t PhysicsWorld::Impl::AllocBody() {
  if (!freeBodies.empty()) {
    const int32_t s = freeBodies.back();
    freeBodies.pop_back();
    bodies[static_cast<size_t>(s)] = BodyRec{};
    return s;
  }
  bodies.emplace_back();
  return static_cast<int32_t>(bodies.size() - 1);
}

bool PhysicsWorld::Impl::Valid(int32_t s, uint32_t reg) const {
  return s >= 0 && static_cast<size_t>(s) < colliders.size() && C(s).reg == reg && C(s).collider != nullptr;
}

void PhysicsWorld::Impl::InsertBySeq(std::vector<int32_t>& list, int32_t slot, const std::vector<ColliderRec>& recs) {
  const uint64_t seq = recs[static_cast<size_t>(slot)].seq;
  auto at = std::find_if(list.begin(), list.end(), [&](int32_t s) { return recs[static_cast<size_t>(s)].seq > seq; });
  list.insert(at, slot);
}

bool PhysicsWorld::Impl::Meet(const btCollisionObject* o0, const btCollisionObject* o1) const {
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
    if (b0.kinematic && b1.kinematic) return false;
    return LayersMeet(layer0, b1.body->gameObject().layer());
  }
  if (k1 == kSolo) {
    const ColliderRec& c = C(o1->getUserIndex2());
    if (b0.kinematic || c.body == bodySlot) return false;
    return LayersMeet(layer0, c.collider->gameObject().layer());
  }
  return false;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  const int32_t b = AllocBody();
  BodyRec& rec = B(b);
  rec.body = &rb;
  rec.reg = nextReg++;
  rb.world_ = &owner;
  rb.slot_ = b;
  rb.transform().Watch();
  ++liveBodies;
  const Transform& t = rb.transform();
  rec.nodeMatrix = t.localToWorldMatrix();
  rec.nodeChanges = t.changeCount();
  rec.motion = std::make_unique<BodyMotion>();
  rec.motion->transform = btTransform(ToBt(t.rotation()), ToBt(t.position()));
  rec.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, rec.motion.get(), rec.compound.get(), btVector3(0, 0, 0));
  rec.rigid = std::make_unique<btRigidBody>(info);
  rec.rigid->setUserIndex(kBody);
  rec.rigid->setUserIndex2(b);
  rec.rigid->setSleepingThresholds(0.1f, 0.1f);
  rec.kinematic = rb.isKinematic;
  // Colliders below that now belong to this body.
  found.clear();
  rb.gameObject().GetComponentsInChildren(found);
  for (Collider* c : found) {
    if (c->world_ != &owner) continue;
    const int32_t newOwner = FindOwner(*c);
    if (newOwner != C(c->slot_).body) {
      const int32_t old = C(c->slot_).body;
      Reattach(c->slot_, newOwner);
      if (old >= 0) B(old).dirty = true;
    }
  }
  found.clear();
  rec.dirty = true;
  FlushDirtyBodies();
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  const int32_t b = rb.slot_;
  rb.slot_ = -1;  // no longer anyone's owner
  std::vector<int32_t> owned = B(b).colliders;
  for (int32_t s : owned) Reattach(s, FindOwner(*C(s).collider));
  BodyRec& rec = B(b);
  if (rec.inWorld) dynamics->removeRigidBody(rec.rigid.get());
  rec.inWorld = false;
  rec.dirty = false;
  rec.rigid.reset();
  rec.compound.reset();
  rec.motion.reset();
  rec.body = nullptr;
  rec.reg = 0;
  freeBodies.push_back(b);
  rb.world_ = nullptr;
  rb.transform().Unwatch();
  --liveBodies;
  FlushDirtyBodies();
}

btVector3 PhysicsWorld::Impl::GravityFor(const BodyRec& rec) const {
  return rec.useGravity && !rec.kinematic ? ToBt(appliedGravity) : btVector3(0, 0, 0);
}

btVector3 PhysicsWorld::Impl::FreeAxes(RigidbodyConstraints c, int shift) {
  const auto bits = static_cast<uint8_t>(c) >> shift;
  return btVector3((bits & 1) ? 0.0f : 1.0f, (bits & 2) ? 0.0f : 1.0f, (bits & 4) ? 0.0f : 1.0f);
}

void PhysicsWorld::Impl::ApplyMass(BodyRec& rec) {
  btRigidBody* rigid = rec.rigid.get();
  if (rec.kinematic) {
    // It heads for where it is until its node or MovePosition says otherwise.
    rec.motion->transform = rigid->getWorldTransform();
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    rigid->setMassProps(0, btVector3(0, 0, 0));
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->forceActivationState(DISABLE_DEACTIVATION);
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    rec.compound->calculateLocalInertia(rec.mass, inertia);
    rigid->setCollisionFlags(rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->setMassProps(rec.mass, inertia);
    rigid->updateInertiaTensor();
    if (rigid->getActivationState() == DISABLE_DEACTIVATION) rigid->forceActivationState(ACTIVE_TAG);
    rigid->activate(true);
  }
}

void PhysicsWorld::Impl::ApplyFactors(BodyRec& rec) {
  rec.rigid->setLinearFactor(FreeAxes(rec.constraints, 0));
  const btVector3 angular = FreeAxes(rec.constraints, 3);
  rec.rigid->setAngularFactor(angular);
  rec.rigid->setAngularVelocity(rec.rigid->getAngularVelocity() * angular);
  rec.rigid->setLinearVelocity(rec.rigid->getLinearVelocity() * FreeAxes(rec.constraints, 0));
}

void PhysicsWorld::Impl::ReadSettings(BodyRec& rec) {
  const Rigidbody& rb = *rec.body;
  rec.kinematic = rb.isKinematic;
  rec.useGravity = rb.useGravity;
  rec.mass = std::max(rb.mass, 1e-4f);
  rec.drag = std::clamp(rb.drag, 0.0f, 1.0f);
  rec.angularDrag = std::clamp(rb.angularDrag, 0.0f, 1.0f);
  rec.constraints = rb.constraints;
}

void PhysicsWorld::Impl::RebuildBody(int32_t b) {
  BodyRec& rec = B(b);
  btRigidBody* rigid = rec.rigid.get();
  if (rec.inWorld) dynamics->removeRigidBody(rigid);
  rec.inWorld = false;
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rec.parts.size()));
  float friction = rec.parts.empty() ? 0.5f : 1e9f;
  float bounciness = 0.0f;
  for (int32_t s : rec.parts) {
    const ColliderRec& part = C(s);
    compound->addChildShape(btTransform(ToBt(part.childRotation), ToBt(part.childPosition)),
                            part.object->getCollisionShape());
    friction = std::min(friction, part.params.friction);
    bounciness = std::max(bounciness, part.params.bounciness);
  }
  rigid->setCollisionShape(compound.get());
  rec.compound = std::move(compound);
  rigid->setFriction(friction);
  rigid->setRestitution(bounciness);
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

void PhysicsWorld::Impl::FlushDirtyBodies() {
  for (size_t b = 0; b < bodies.size(); ++b) {
    if (bodies[b].body && bodies[b].dirty) RebuildBody(static_cast<int32_t>(b));
  }
}

void PhysicsWorld::Impl::SyncBody(int32_t b) {
  BodyRec& rec = B(b);
  const Rigidbody& rb = *rec.body;
  if (rb.isKinematic != rec.kinematic) {
    rec.dirty = true;  // rebuilt below, with every setting
  } else {
    const float mass = std::max(rb.mass, 1e-4f);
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
      rec.rigid->setGravity(GravityFor(rec));
      rec.rigid->activate(true);
    }
  }
  const Transform& t = rb.transform();
  if (t.changeCount() == rec.nodeChanges) return;
  rec.nodeChanges = t.changeCount();
  const glm::mat4& m = t.localToWorldMatrix();
  if (SameBits(m, rec.nodeMatrix)) return;
  rec.nodeMatrix = m;
  const btTransform x(ToBt(t.rotation()), ToBt(glm::vec3(m[3])));
  btRigidBody* rigid = rec.rigid.get();
  rec.motion->transform = x;
  rigid->setWorldTransform(x);
  if (!rec.kinematic) {
    // A teleport: the velocity stays.
    rigid->setInterpolationWorldTransform(x);
    rigid->activate(true);
  }
  if (rec.inWorld) dynamics->updateSingleAabb(rigid);
}

void PhysicsWorld::Impl::PrepareBodies() {
  for (BodyRec& rec : bodies) {
    if (!rec.body) continue;
    Rigidbody& rb = *rec.body;
    btRigidBody* rigid = rec.rigid.get();
    if (rb.pendingPosition_ || rb.pendingRotation_) {
      btTransform x = rigid->getWorldTransform();
      if (rec.kinematic) x = rec.motion->transform;
      if (rb.pendingPosition_) x.setOrigin(ToBt(*rb.pendingPosition_));
      if (rb.pendingRotation_) x.setRotation(ToBt(glm::normalize(*rb.pendingRotation_)));
      rb.pendingPosition_.reset();
      rb.pendingRotation_.reset();
      rec.motion->transform = x;
      if (rec.kinematic) {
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
      if (rb.pendingSleep_) {
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->forceActivationState(ISLAND_SLEEPING);
      }
      rec.stepVelocity = ToGlm(rigid->getLinearVelocity());
    }
    rb.pendingVelocity_.reset();
    rb.pendingAngularVelocity_.reset();
    rb.pendingForce_ = glm::vec3(0.0f);
    rb.pendingImpulse_ = glm::vec3(0.0f);
    rb.pendingWake_ = false;
    rb.pendingSleep_ = false;
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (size_t b = 0; b < bodies.size(); ++b) {
    BodyRec& rec = bodies[b];
    if (!rec.body) continue;
    btRigidBody* rigid = rec.rigid.get();
    Transform& t = rec.body->transform();
    if (rec.kinematic) {
      rec.stepVelocity = ToGlm(rigid->getLinearVelocity());
      if (!rec.moveTarget) continue;
      rec.moveTarget = false;
      t.SetPositionAndRotation(ToGlm(rec.motion->transform.getOrigin()), ToGlm(rec.motion->transform.getRotation()));
    } else {
      // (Not only active bodies: one that fell asleep in this step still moved in it.)
      const btTransform& x = rigid->getWorldTransform();
      const glm::vec3 position = ToGlm(x.getOrigin());
      const bool turns = !rec.body->freezeRotation();
      const glm::quat rotation = ToGlm(x.getRotation());
      if (position == glm::vec3(rec.nodeMatrix[3]) && (!turns || rotation == t.rotation())) continue;
      t.SetPosition(position);
      if (turns) t.SetRotation(rotation);
      if (rec.inWorld) dynamics->updateSingleAabb(rigid);
    }
    rec.nodeMatrix = t.localToWorldMatrix();
    rec.nodeChanges = t.changeCount();
    for (size_t i = 0; i < rec.colliders.size(); ++i) SyncCollider(rec.colliders[i], false);
  }
  FlushDirtyBodies();
}

void PhysicsWorld::Impl::ApplyGravity() {
  if (Physics::gravity() == appliedGravity) return;
  appliedGravity = Physics::gravity();
  dynamics->setGravity(ToBt(appliedGravity));
  for (BodyRec& rec : bodies) {
    if (!rec.body) continue;
    rec.rigid->setGravity(GravityFor(rec));
    if (!rec.kinematic && rec.useGravity) rec.rigid->activate(true);
  }
}

int32_t PhysicsWorld::Impl::PartOf(const btCollisionObject* obj, int index) const {
  const int kind = obj->getUserIndex();
  if (kind == kSolo) return obj->getUserIndex2();
  if (kind != kBody) return -1;
  const auto& parts = B(obj->getUserIndex2()).parts;
  if (parts.empty()) return -1;
  return parts[index >= 0 && static_cast<size_t>(index) < parts.size() ? static_cast<size_t>(index) : 0];
}

glm::vec3 PhysicsWorld::Impl::VelocityOf(int32_t s) const {
  const ColliderRec& rec = C(s);
  if (rec.body >= 0) return B(rec.body).stepVelocity;
  if (rec.awake && rec.lastMoveStep == step) return (rec.center - rec.stepStartCenter) / Time::fixedDeltaTime();
  return glm::vec3(0.0f);
}

void PhysicsWorld::Impl::ContactPass() {
  rawContacts.clear();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      int32_t s0 = PartOf(m->getBody0(), cp.m_index0);
      int32_t s1 = PartOf(m->getBody1(), cp.m_index1);
      if (s0 < 0 || s1 < 0 || s0 == s1) continue;
      glm::vec3 normal = ToGlm(cp.m_normalWorldOnB);  // from body 1 towards body 0
      if (C(s0).seq > C(s1).seq) {
        std::swap(s0, s1);
        normal = -normal;
      }
      RawContact raw;
      raw.pair = MakePair(s0, s1);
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

void PhysicsWorld::Impl::SettleSolos() {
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
    rec.stepStartCenter = rec.center;
    awake[w++] = awake[i];
  }
  awake.resize(w);
}

template <class Call>
void PhysicsWorld::Impl::Tell(int32_t self, uint32_t selfReg, int32_t other, uint32_t otherReg, Call call) {
  auto valid = [&] { return Valid(self, selfReg) && Valid(other, otherReg); };
  if (!valid()) return;
  Collider* me = C(self).collider;
  Ref<GameObject> nodes[2] = {Ref<GameObject>(&me->gameObject()), Ref<GameObject>()};
  if (C(self).body >= 0) {
    GameObject& bodyNode = B(C(self).body).body->gameObject();
    if (&bodyNode != &me->gameObject()) nodes[1] = Ref<GameObject>(&bodyNode);
  }
  for (const Ref<GameObject>& node : nodes) {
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

void PhysicsWorld::Impl::FillCollision(const Report& r, bool first) {
  const Pair& p = r.pair;
  const int32_t self = first ? p.a : p.b, other = first ? p.b : p.a;
  collision.collider = Ref<Collider>(C(other).collider);
  collision.rigidbody = Ref<Rigidbody>(C(other).body >= 0 ? B(C(other).body).body : nullptr);
  collision.thisCollider = Ref<Collider>(C(self).collider);
  collision.contacts.clear();
  if (r.phase == Phase::Exit) {
    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    return;
  }
  collision.relativeVelocity = first ? p.relativeVelocity : -p.relativeVelocity;
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    const RawContact& raw = rawContacts[i];
    collision.contacts.push_back(ContactPoint{raw.point, first ? raw.normal : -raw.normal, raw.separation});
  }
}

void PhysicsWorld::Impl::Dispatch() {
  for (size_t i = 0; i < reports.size(); ++i) {
    const Report r = reports[i];
    for (bool first : {true, false}) {
      const int32_t self = first ? r.pair.a : r.pair.b, other = first ? r.pair.b : r.pair.a;
      const uint32_t selfReg = first ? r.pair.regA : r.pair.regB, otherReg = first ? r.pair.regB : r.pair.regA;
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

void PhysicsWorld::Impl::Step() {
  ApplyGravity();
  SyncAll(true);
  PrepareBodies();
  const btScalar dt = Time::fixedDeltaTime();
  dynamics->stepSimulation(dt, 0, dt);
  WriteBack();
  TriggerPass();
  ContactPass();
  SettleSolos();
  ++step;
  Dispatch();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineSubsystem(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep() { impl_->Step(); }

void PhysicsWorld::Add(Collider& collider) {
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
uint64_t PhysicsWorld::stepCount() const { return impl_->step; }

}  // namespace clinic
