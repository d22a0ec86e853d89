/*
 * Forwards the static mesh queries to the NavMeshWorld of the current engine and supplies the
 * failure result itself when no engine is current. The world is looked up again on every query, so
 * no pointer outlives its engine here. Path length is computed from the stored corners alone.
 */
#include "platform/navigation/NavMesh.h"

#include <glm/geometric.hpp>

#include "platform/scene/Engine.h"
#include "platform/navigation/NavMeshWorld.h"

namespace clinic {
namespace {

NavMeshWorld* World() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->Subsystem<NavMeshWorld>() : nullptr;
}

}  // namespace

float NavMeshPath::Length() const {
  float total = 0.0f;
  // Starting at 1 makes an empty or single-corner path measure 0.
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) {
  NavMeshWorld* world = World();
  return world ? world->Sample(point, maxDistance) : std::nullopt;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
  NavMeshWorld* world = World();
  if (!world) {
    // The caller may reuse this path, so old corners must not survive a failed query.
    path.corners.clear();
    path.status = NavMeshPath::Status::Invalid;
    return false;
  }
  return world->Path(from, to, path);
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) {
  NavMeshWorld* world = World();
  if (!world) {
    // Clears an earlier result; without an engine the answer is false, meaning no edge was found.
    hit = NavMeshHit{};
    return false;
  }
  return world->Raycast(from, to, hit);
}

std::optional<glm::vec3> NavMesh::RandomPoint() {
  NavMeshWorld* world = World();
  return world ? world->RandomPoint() : std::nullopt;
}

std::optional<glm::vec3> NavMesh::RandomPointNear(const glm::vec3& center, float radius) {
  NavMeshWorld* world = World();
  return world ? world->RandomPointNear(center, radius) : std::nullopt;
}

}  // namespace clinic
