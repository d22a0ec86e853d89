/*
 * Keeps the process-wide physics settings (layer names, the layer collision matrix, gravity and
 * trigger defaults) and forwards queries to the physics world of the running engine. The settings
 * are statics that outlive an engine, so ResetStatics is registered to bring them back to their
 * defaults between runs. Each query looks the world up afresh, and the ones that fill a list empty
 * it first, so without a world the caller gets an empty result and no leftovers.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/base/Statics.h"

namespace clinic {

// ---- Layers ----
//
// The layer names live here, beside the rest of the physics settings they go with.

namespace {

using LayerNameTable = std::array<std::string, LayerMask::kLayerCount>;

void SetBuiltInLayerNames(LayerNameTable& names) {
  for (auto& n : names) n.clear();
  names[LayerMask::kDefault] = "Default";
  names[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
}

// The table is built on first use, so code that runs during static initialisation elsewhere can
// already ask for layer names.
LayerNameTable& LayerNames() {
  static LayerNameTable names = [] {
    LayerNameTable n;
    SetBuiltInLayerNames(n);
    return n;
  }();
  return names;
}

// Physics::ResetStatics resets the layer names too.
const bool kPhysicsReset = Statics::Register(&Physics::ResetStatics);

// Looked up on each call and not kept, so no pointer to a world can outlast its engine. Callers
// must expect null.
PhysicsWorld* World() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // unnamed layer.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? LayerNames()[static_cast<size_t>(layer)] : none;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // The shift is unsigned so that layer 31 works too. Names on layers 0 and 2 give 1 | 4 = 5.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || layer == kDefault || layer == kIgnoreRaycast) return false;
  // An empty name finds no owner, so clearing a layer passes the duplicate test, and so does
  // giving a layer the name it already has.
  const int owner = NameToLayer(name);
  if (owner >= 0 && owner != layer) return false;
  LayerNames()[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

void LayerMask::ResetStatics() { SetBuiltInLayerNames(LayerNames()); }

// ---- Settings ----

uint32_t Physics::layerCollision_[LayerMask::kLayerCount] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return;
  if (ignore) {
    // Both rows change together, because readers look at one row and rely on the matrix being
    // symmetric. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    layerCollision_[a] &= ~(1u << b);
    layerCollision_[b] &= ~(1u << a);
  } else {
    layerCollision_[a] |= 1u << b;
    layerCollision_[b] |= 1u << a;
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return false;
  return (layerCollision_[a] & (1u << b)) == 0;
}

uint32_t Physics::LayerCollisionMask(int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount ? layerCollision_[layer] : 0u;
}

void Physics::ResetStatics() {
  gravity_ = glm::vec3(0.0f, -9.81f, 0.0f);
  queriesHitTriggers_ = true;
  for (uint32_t& row : layerCollision_) row = ~0u;
  LayerMask::ResetStatics();
  CreationOrder<Collider>::Reset();
}

// ---- Queries ----

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, maxDistance, &hit, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, maxDistance, nullptr, layerMask, HitsTriggers(triggers));
}

void Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::vector<RaycastHit>& hits, int layerMask, QueryTriggerInteraction triggers) {
  hits.clear();
  if (PhysicsWorld* world = World()) {
    world->RaycastAll(origin, direction, maxDistance, hits, layerMask, HitsTriggers(triggers));
  }
}

void Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, int layerMask,
                            QueryTriggerInteraction triggers) {
  out.clear();
  if (PhysicsWorld* world = World()) world->OverlapSphere(centre, radius, out, layerMask, HitsTriggers(triggers));
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = World()) world->SyncTransforms();
}

}  // namespace clinic
