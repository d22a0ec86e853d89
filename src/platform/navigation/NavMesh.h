#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace clinic {

// A planned path: its corners from the start to the end, both included.
struct NavMeshPath {
  enum class Status {
    Complete,  // reaches the requested end
    Partial,   // the end is out of reach; the path stops at the closest reachable point
    Invalid,   // no path (no mesh, or start or end not near it)
  };
  Status status = Status::Invalid;
  std::vector<glm::vec3> corners;

  // Sum of the corner-to-corner distances.
  float Length() const;
};

// Where a walk along the mesh surface stopped.
struct NavMeshHit {
  glm::vec3 position{0.0f};  // the blocking edge's point, or the end when nothing blocked
  glm::vec3 normal{0.0f};    // the edge's normal (zero when nothing blocked)
  float distance = 0.0f;     // from the start to `position`, across the ground
  bool hit = false;
};

// Queries on the current engine's nav-mesh (NavMeshWorld); every query fails when there is
// no mesh. Points are "near" the mesh when a mesh point lies within the given distance; the
// path queries search 2 units across and the bake height up or down for their ends.
class NavMesh {
 public:
  // The mesh point nearest to `point`, if one is within `maxDistance`.
  static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance);

  // Plans a path between the mesh points nearest to `from` and `to`. The path's corners
  // are reused (no allocation once they have room). Returns status != Invalid.
  static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);

  // Walks the straight line from the mesh point nearest to `from` toward `to` along the
  // mesh surface (ignoring height). Returns true when a mesh edge blocks it before `to`;
  // a start off the mesh counts as blocked where it is.
  static bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit);

  // A point anywhere on the mesh, uniformly by area, drawn from the game's Random (so
  // the same seed gives the same points).
  static std::optional<glm::vec3> RandomPoint();
  // A point on the mesh within `radius` (across) of the mesh point nearest to `center`,
  // reachable from it, drawn from Random.
  static std::optional<glm::vec3> RandomPointNear(const glm::vec3& center, float radius);
};

}  // namespace clinic
