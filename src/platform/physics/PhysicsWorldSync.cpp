// Colliders in the world: their shapes, their places in the simulation, the trigger world
// or their body's compound, and keeping them in line with their nodes and fields.
#include "platform/physics/PhysicsWorldImpl.h"

namespace clinic {
namespace {

// Takes a snapshot of the collider's fields, which FieldsChanged later compares with the live
// ones.
Params ParamsOf(const Collider& c) { return Params{c.Describe(), c.isTrigger, c.friction, c.bounciness}; }

}  // namespace

// Climbs from the collider's own node to the root and returns the slot of the nearest body, or -1.
// A Rigidbody in another world or without a slot is passed over, so one further up can still own
// the collider.
int32_t PhysicsWorld::Impl::FindOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->world_ == &owner && rb->slot_ >= 0) return rb->slot_;
    }
  }
  return -1;
}

// The trigger flag is tested first, so a trigger under a body still goes to the trigger world. A
// mesh never joins a compound: even under a body it stands alone as Solo.
Mode PhysicsWorld::Impl::DesiredMode(const ColliderRec& rec) {
  if (rec.params.trigger) return Mode::Trigger;
  if (rec.body >= 0 && rec.params.shape.kind != ColliderShape::Kind::Mesh) return Mode::Part;
  return Mode::Solo;
}

// Refreshes the stored pose and the watch entry, and returns the scaled size instead of storing
// it, so SyncCollider can compare it with the old rec.dims. It does not set rec.params either; the
// caller does.
glm::vec3 PhysicsWorld::Impl::ReadPlacement(int32_t s, const Params& p) {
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
  // The scaled centre is turned into world axes before it is added. A node at x = 10, turned 90
  // degrees about y, with a scaled centre of (2, 0, 0), puts the shape at (10, 0, -2).
  rec.center = position + rec.rotation * p.shape.ScaledCenter(scale);
  return p.shape.ScaledSize(scale);
}

// Copies the mesh into arrays owned by MeshData. Bullet keeps pointers into them, so they are
// filled completely before the index array and tree are made, and must live as long as both.
void PhysicsWorld::Impl::BuildMesh(ColliderRec& rec) {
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
  // Indices left over after the last full triple are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < mc.indices.size(); i += 3) {
    const uint32_t a = mc.indices[i], b = mc.indices[i + 1], c = mc.indices[i + 2];
    // A triangle naming a vertex that does not exist is skipped, since Bullet would read past the
    // vertex array.
    if (a >= n || b >= n || c >= n) continue;
    mesh->indices.push_back(static_cast<int>(a));
    mesh->indices.push_back(static_cast<int>(b));
    mesh->indices.push_back(static_cast<int>(c));
  }
  // With no triangles left, bvh stays null, which BuildShape checks for.
  if (!mesh->indices.empty()) {
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(n), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    mesh->bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  }
  // Stored even when empty, so its revision stops BuildShape from building it again.
  rec.mesh = std::move(mesh);
}

// Makes the shape from rec.params and rec.dims, then hands it, the material values and the pose to
// the object. Both must be current, and SyncCollider withdraws the collider before it calls this.
void PhysicsWorld::Impl::BuildShape(ColliderRec& rec) {
  std::unique_ptr<btCollisionShape> made;
  std::unique_ptr<MeshData> oldMesh;
  btCollisionShape* use = nullptr;
  const ColliderShape& d = rec.params.shape;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(rec.dims * 0.5f, glm::vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin must fit inside a thin box: a smallest half extent of 0.02 gives 0.01 instead
      // of 0.04.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      made = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      made = std::make_unique<btSphereShape>(std::max(rec.dims.x, 1e-4f));
      break;
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(rec.dims.x, 1e-4f);
      // Bullet wants the length between the cap centres, not the full height. Height 2 with radius
      // 0.5 gives 1, and a height below the diameter gives 0, which is a sphere.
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
      // The triangle tree is reused while the revision matches, so a new scale or friction does
      // not rebuild it.
      if (!rec.mesh || rec.mesh->revision != d.meshRevision) {
        // The object may still point into the old mesh, so it is kept until the function ends,
        // after the new shape is set.
        oldMesh = std::move(rec.mesh);
        BuildMesh(rec);
      }
      if (!rec.mesh->bvh) {
        made = std::make_unique<btCompoundShape>(false);  // no triangles: touches nothing
      } else if (rec.dims == glm::vec3(1.0f)) {
        // At unit scale the object borrows the mesh's own shape; made stays empty and rec.shape
        // ends up null.
        use = rec.mesh->bvh.get();
      } else {
        made = std::make_unique<btScaledBvhTriangleMeshShape>(rec.mesh->bvh.get(), ToBt(rec.dims));
      }
      break;
    }
  }
  if (made) use = made.get();
  // The object must be switched over before the next line frees the shape it was using.
  rec.object->setCollisionShape(use);
  rec.shape = std::move(made);  // frees the old shape, now unused
  rec.object->setFriction(rec.params.friction);
  rec.object->setRestitution(rec.params.bounciness);
  rec.object->setWorldTransform(ObjectTransform(rec));
}

// Puts the collider where rec.mode says and tags its object for the queries. Mode, body and, for a
// part, the child placement must be set first, and any earlier insertion undone with Withdraw.
void PhysicsWorld::Impl::Insert(int32_t s) {
  ColliderRec& rec = C(s);
  btCollisionObject* obj = rec.object.get();
  obj->setUserIndex2(s);
  switch (rec.mode) {
    case Mode::Solo: {
      obj->setUserIndex(kSolo);
      // The object may have been a trigger before, so the old flags are cleared; otherwise it
      // would stay without contact response.
      int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
      flags |= rec.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      obj->setCollisionFlags(flags);
      obj->forceActivationState(rec.awake ? ACTIVE_TAG : ISLAND_SLEEPING);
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
      obj->setUserIndex(kPart);
      // A part's object joins neither world. Its slot goes into the body's list, and the dirty
      // flag asks for the compound to be rebuilt.
      InsertBySeq(B(rec.body).parts, s, colliders);
      B(rec.body).dirty = true;
      break;
  }
}

// Undoes Insert by the current mode and body, so it must run before either of them changes.
void PhysicsWorld::Impl::Withdraw(int32_t s) {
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

void PhysicsWorld::Impl::QueueMoved(int32_t s) {
  ColliderRec& rec = C(s);
  if (rec.queued) return;
  // The flag keeps a collider from being queued twice. The registration number goes along with the
  // slot because slots are reused, and it tells one user of a slot from the next.
  rec.queued = true;
  moved.emplace_back(s, rec.reg);
}

// The order matters: the parameters feed the placement, parameters and body decide the mode, and a
// part needs its child placement before Insert. The final flush rebuilds a compound that gained a
// part.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
  const int32_t s = AllocCollider();
  ColliderRec& rec = C(s);
  rec.collider = &c;
  rec.seq = c.sequence_.value();
  rec.reg = nextReg++;
  c.world_ = &owner;
  c.slot_ = s;
  c.transform().Watch();
  ++liveColliders;
  rec.params = ParamsOf(c);
  rec.body = FindOwner(c);
  rec.dims = ReadPlacement(s, rec.params);
  rec.stepStartCenter = rec.center;
  // A collider that has moved before starts as kinematic rather than static.
  rec.kinematic = c.hasMoved_;
  rec.object = std::make_unique<btCollisionObject>();
  BuildShape(rec);
  rec.mode = DesiredMode(rec);
  if (rec.body >= 0) {
    InsertBySeq(B(rec.body).colliders, s, colliders);
    if (rec.mode == Mode::Part) ReadChildPlacement(s);
  }
  Insert(s);
  QueueMoved(s);
  FlushDirtyBodies();
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  const int32_t s = c.slot_;
  ColliderRec& rec = C(s);
  auto involves = [s](const Pair& p) { return p.a == s || p.b == s; };
  // Pairs hold bare slot numbers, so they must go before the slot can pass to another collider.
  std::erase_if(overlaps, involves);
  std::erase_if(contacts, involves);
  Withdraw(s);
  if (rec.body >= 0) {
    auto& list = B(rec.body).colliders;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
  }
  FlushDirtyBodies();  // before the shape goes: the compound lets go of it
  // Released from user to used: the object points to the shape, and the shape may point into the
  // mesh.
  rec.object.reset();
  rec.shape.reset();
  rec.mesh.reset();
  rec.collider = nullptr;
  rec.reg = 0;
  watches[static_cast<size_t>(s)] = Watch{};
  freeColliders.push_back(s);
  c.world_ = nullptr;
  c.slot_ = -1;
  c.transform().Unwatch();
  --liveColliders;
}

// Moves a collider to another body, or to none with -1. Withdraw needs the old mode and body, and
// Insert the new ones. Changed bodies are only marked dirty here; the caller must see that they
// are flushed.
void PhysicsWorld::Impl::Reattach(int32_t s, int32_t newBody) {
  ColliderRec& rec = C(s);
  if (rec.body == newBody) return;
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
  QueueMoved(s);
}

// Finds the shape's place relative to its body, using the rec.center and rec.rotation that
// ReadPlacement stored, so that must run first.
void PhysicsWorld::Impl::ReadChildPlacement(int32_t s) {
  ColliderRec& rec = C(s);
  const Transform& bodyNode = B(rec.body).body->transform();
  // On the body's own node the offset comes straight from the shape, so the body's movement adds
  // no rounding error.
  if (&rec.collider->transform() == &bodyNode) {
    rec.childPosition = rec.params.shape.ScaledCenter(bodyNode.lossyScale());
    rec.childRotation = glm::identity<glm::quat>();
    return;
  }
  const glm::quat inv = glm::inverse(bodyNode.rotation());
  // With an unrotated body at x = 5 and a shape centre at x = 7, the child sits at x = 2.
  rec.childPosition = inv * (rec.center - bodyNode.position());
  rec.childRotation = inv * rec.rotation;
}

// Marks a solo collider as moving. The first move turns it from static to kinematic, which
// rec.kinematic preserves through later insertions.
void PhysicsWorld::Impl::WakeSolo(int32_t s, const glm::vec3& previousCenter) {
  ColliderRec& rec = C(s);
  btCollisionObject* obj = rec.object.get();
  if (!rec.kinematic) {
    rec.kinematic = true;
    obj->setCollisionFlags((obj->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  if (!rec.awake) {
    rec.awake = true;
    // Set only on waking, so further moves while awake keep the first starting point.
    rec.stepStartCenter = previousCenter;
    awake.emplace_back(s, rec.reg);
    obj->forceActivationState(ACTIVE_TAG);
  }
  // Refreshed on every move, including those made while already awake.
  rec.lastMoveStep = step;
}

bool PhysicsWorld::Impl::FieldsChanged(const Params& built, const Collider& c) {
  if (c.isTrigger != built.trigger || c.friction != built.friction || c.bounciness != built.bounciness) {
    return true;
  }
  return !(c.Describe() == built.shape);
}

// Brings one collider in line with its node and, if asked, its fields. A new shape, size or field
// value means withdrawing, rebuilding and inserting again; a plain move only updates the pose and
// bounds.
void PhysicsWorld::Impl::SyncCollider(int32_t s, bool checkFields) {
  Watch& w = watches[static_cast<size_t>(s)];
  const uint32_t changes = w.transform->changeCount();
  const bool reshaped = checkFields && FieldsChanged(w.params, *w.collider);
  if (changes == w.changes && !reshaped) return;
  ColliderRec& rec = C(s);
  Collider& c = *rec.collider;
  bool placed = false;
  if (changes != w.changes) {
    // The change count can rise while the matrix ends up the same, so the bits decide. The new
    // count is stored either way, which spares the next sync the comparison.
    placed = !SameBits(w.transform->localToWorldMatrix(), rec.nodeMatrix);
    w.changes = changes;
  }
  if (!placed && !reshaped) return;
  const Params p = reshaped ? ParamsOf(c) : rec.params;
  // Saved now because ReadPlacement overwrites rec.center, and WakeSolo needs the old one.
  const glm::vec3 previousCenter = rec.center;
  // Placing a collider before its first step is not moving it.
  if (placed && rec.body < 0 && rec.settled) c.hasMoved_ = true;
  const glm::vec3 dims = ReadPlacement(s, p);
  if (reshaped || dims != rec.dims) {
    // Comes before the new parameters, as DesiredMode may pick another mode and Withdraw needs the
    // old one.
    Withdraw(s);
    rec.params = p;
    rec.dims = dims;
    BuildShape(rec);
    rec.mode = DesiredMode(rec);
    if (rec.mode == Mode::Part) ReadChildPlacement(s);
    Insert(s);
  } else {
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
        // A part carried along by its body should keep its child placement, and only rounding
        // changes it. The absolute value is needed because q and -q are the same rotation.
        const bool shifted = glm::length(rec.childPosition - oldPosition) > 1e-5f ||
                             std::abs(glm::dot(rec.childRotation, oldRotation)) < 1.0f - 1e-6f;
        if (!shifted) {
          // The old values go back so that small shifts add up instead of being lost: with steps
          // of 0.000004, the third differs by 0.000012 and is applied.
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
  if (rec.mode == Mode::Solo && placed && rec.settled) WakeSolo(s, previousCenter);
  QueueMoved(s);
}

// Bodies are synced before colliders. Queries pass false and return early when no node has
// changed; a step goes on to the bodies and also looks for edited fields.
void PhysicsWorld::Impl::SyncAll(bool atStep) {
  bool checkFields = false;
  if (atStep) {  // the fields only when some collider's field was assigned since the last look
    checkFields = ColliderFieldCount::revision() != syncedFields;
    syncedFields = ColliderFieldCount::revision();
  }
  if (!atStep && Transform::changeEpoch() == syncedEpoch) {
    FlushDirtyBodies();
    return;  // no node anywhere has moved since the last sync
  }
  syncedEpoch = Transform::changeEpoch();  // syncing reads nodes and never moves one
  for (size_t b = 0; b < bodies.size(); ++b) {
    if (bodies[b].body) SyncBody(static_cast<int32_t>(b));
  }
  // Needed here because the check below may return before the last flush, which handles the bodies
  // that SyncCollider marks dirty.
  FlushDirtyBodies();
  // Every collider's node is watched: when none of those moved since the last look at
  // them all, and no field is to be read, each look would find nothing.
  if (!checkFields && Transform::watchedChangeEpoch() == syncedWatchedEpoch) return;
  syncedWatchedEpoch = Transform::watchedChangeEpoch();
  for (size_t s = 0; s < watches.size(); ++s) {
    // A null transform marks a free slot, as RemoveCollider resets the watch.
    if (watches[s].transform) SyncCollider(static_cast<int32_t>(s), checkFields);
  }
  FlushDirtyBodies();
}

}  // namespace clinic
