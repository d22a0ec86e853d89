#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/scene/AssetRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/base/Statics.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// Counts what a zone or the player hears, as the game's handlers would.
class ZoneCounter : public ComponentOf<ZoneCounter> {
 public:
  long heard = 0;
  void OnTriggerEnter(Collider&) override { ++heard; }
  void OnTriggerStay(Collider&) override { ++heard; }
  void OnTriggerExit(Collider&) override { ++heard; }
};

// A ward floor with 500 box zones on it (25 columns 2 m apart, 20 rows 2 m apart, each
// 1.2 m across) and 100 pieces of static furniture between the rows.
struct Ward {
  Ward() {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    engine = std::make_unique<Engine>();
    Scene& scene = engine->scene();
    scene.BeginBuild();
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {120, 1, 120};
    for (int row = 0; row < 20; ++row) {
      for (int col = 0; col < 25; ++col) {
        GameObject& zone = scene.CreateObject("Zone");
        zone.transform().SetPosition({-24.0f + 2.0f * col, 0.5f, -19.0f + 2.0f * row});
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = {1.2f, 1, 1.2f};
        box.isTrigger = true;
        zone.AddComponent<ZoneCounter>();
      }
    }
    for (int i = 0; i < 100; ++i) {
      GameObject& bed = scene.CreateObject("Bed");
      bed.transform().SetPosition({-24.0f + 0.5f * i, 0.4f, -20.0f + 2.0f * (i % 20)});
      bed.AddComponent<BoxCollider>().size = {0.4f, 0.8f, 0.4f};
    }
    scene.EndBuild();
    world = &engine->Subsystem<PhysicsWorld>();
  }
  ~Ward() {
    engine.reset();
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }

  // The player: a capsule body walking along the row at z = 1, through 25 zones.
  Rigidbody& AddPlayer() {
    GameObject& player = engine->scene().CreateObject("Player");
    player.transform().SetPosition({-25, 0, 1});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    capsule.friction = 0.0f;
    player.AddComponent<ZoneCounter>();
    auto& body = player.AddComponent<Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezeRotation;
    return body;
  }

  // One walking step of the player: its controller's velocity, and back to the start of
  // the row at its end.
  static void Walk(Rigidbody& body) {
    if (body.position().x > 25.0f) body.MovePosition({-25, 0, 1});
    body.SetVelocity({1.4f, 0, 0});
  }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
};

// One physics step of the whole ward while the player walks through the zones.
void BM_PhysicsStepPlayerThrough500Triggers(benchmark::State& state) {
  Ward ward;
  Rigidbody& player = ward.AddPlayer();
  for (int i = 0; i < 100; ++i) {  // settle on the floor, walk into the field
    Ward::Walk(player);
    ward.world->OnPhysicsStep();
  }
  for (auto _ : state) {
    Ward::Walk(player);
    ward.world->OnPhysicsStep();
  }
  state.counters["overlaps"] = static_cast<double>(ward.world->triggerOverlapCount());
}
BENCHMARK(BM_PhysicsStepPlayerThrough500Triggers);

// The same ward with nothing moving: what standing scenery costs each step.
void BM_PhysicsStepStaticWard(benchmark::State& state) {
  Ward ward;
  ward.world->OnPhysicsStep();
  for (auto _ : state) ward.world->OnPhysicsStep();
}
BENCHMARK(BM_PhysicsStepStaticWard);

// The player plus 50 customers without bodies walked by their nodes across the zones
// (their moves are part of the measured time, a few nanoseconds each).
void BM_PhysicsStepPlayerAnd50Customers(benchmark::State& state) {
  Ward ward;
  Rigidbody& player = ward.AddPlayer();
  std::vector<Transform*> customers;
  for (int i = 0; i < 50; ++i) {
    GameObject& c = ward.engine->scene().CreateObject("Customer");
    c.transform().SetPosition({-24.0f + 0.9f * i, 0, -20.0f + 0.7f * i});
    auto& capsule = c.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    customers.push_back(&c.transform());
  }
  const float dt = Time::fixedDeltaTime();
  auto walk = [&] {
    Ward::Walk(player);
    for (Transform* t : customers) {
      glm::vec3 p = t->position() + glm::vec3(0, 0, 1.2f * dt);
      if (p.z > 20.0f) p.z = -20.0f;
      t->SetPosition(p);
    }
  };
  for (int i = 0; i < 100; ++i) {
    walk();
    ward.world->OnPhysicsStep();
  }
  for (auto _ : state) {
    walk();
    ward.world->OnPhysicsStep();
  }
  state.counters["overlaps"] = static_cast<double>(ward.world->triggerOverlapCount());
}
BENCHMARK(BM_PhysicsStepPlayerAnd50Customers);

// A 2.5 m ray down to the floor through the zones (triggers ignored), with nothing moved
// since the last step: the query's own cost plus catching up with the ward's 600 nodes.
void BM_PhysicsRaycastDown(benchmark::State& state) {
  Ward ward;
  ward.world->OnPhysicsStep();
  RaycastHit hit;
  float x = -24.0f;
  for (auto _ : state) {
    x = x > 24.0f ? -24.0f : x + 0.1f;
    benchmark::DoNotOptimize(Physics::Raycast({x, 2.0f, 1.0f}, {0, -1, 0}, 2.5f, hit, Physics::kDefaultRaycastLayers,
                                              QueryTriggerInteraction::Ignore));
  }
}
BENCHMARK(BM_PhysicsRaycastDown);

// The same ward in Bullet alone, set up as the library's notes advise for standing
// scenery and as the engine lays it out: the floor and 100 static boxes in the dynamics
// world, the 500 zones as objects without contact response in a collision world of their
// own that is never stepped; all asleep, their boxes computed once.
struct RawWard {
  RawWard() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0, -9.81f, 0));
    zones = std::make_unique<btCollisionWorld>(&dispatcher, &zoneBroadphase, &config);
    zones->setForceUpdateAllAabbs(false);
    Add(btVector3(60, 0.5f, 60), btVector3(0, -0.5f, 0), false);
    for (int row = 0; row < 20; ++row) {
      for (int col = 0; col < 25; ++col) {
        Add(btVector3(0.6f, 0.5f, 0.6f), btVector3(-24.0f + 2.0f * col, 0.5f, -19.0f + 2.0f * row), true);
      }
    }
    for (int i = 0; i < 100; ++i) {
      Add(btVector3(0.2f, 0.4f, 0.2f), btVector3(-24.0f + 0.5f * i, 0.4f, -20.0f + 2.0f * (i % 20)), false);
    }
  }
  ~RawWard() {
    for (auto& o : objects) {
      if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
        zones->removeCollisionObject(o.get());
      } else {
        world->removeCollisionObject(o.get());
      }
    }
  }
  void Add(const btVector3& half, const btVector3& at, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->forceActivationState(ISLAND_SLEEPING);
    if (trigger) {
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      zones->addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
      zones->updateSingleAabb(o.get());
    } else {
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
      world->updateSingleAabb(o.get());
    }
    objects.push_back(std::move(o));
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDbvtBroadphase zoneBroadphase;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btCollisionWorld> zones;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Bullet's own step of the still ward: the yardstick of BM_PhysicsStepStaticWard.
void BM_RawBulletStepStaticWard(benchmark::State& state) {
  RawWard ward;
  const btScalar dt = 0.02f;
  ward.world->stepSimulation(dt, 0, dt);
  for (auto _ : state) ward.world->stepSimulation(dt, 0, dt);
}
BENCHMARK(BM_RawBulletStepStaticWard);

// Bullet's own 2.5 m ray down through the still ward (the zones' world is not asked):
// the yardstick of BM_PhysicsRaycastDown.
void BM_RawBulletRaycastDown(benchmark::State& state) {
  RawWard ward;
  ward.world->stepSimulation(0.02f, 0, 0.02f);
  float x = -24.0f;
  for (auto _ : state) {
    x = x > 24.0f ? -24.0f : x + 0.1f;
    btCollisionWorld::ClosestRayResultCallback ray(btVector3(x, 2.0f, 1.0f), btVector3(x, -0.5f, 1.0f));
    ward.world->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    benchmark::DoNotOptimize(ray.hasHit());
  }
}
BENCHMARK(BM_RawBulletRaycastDown);

}  // namespace
}  // namespace clinic
