/*
 * Turns a box or cylinder set on an object into world-space geometry for the nav-mesh. Tilt is
 * dropped and only yaw kept, so the sides stand upright. The World methods resolve scale and yaw,
 * Footprint builds the base ring from them, and AppendTriangles raises that ring into a solid.
 * FootprintContains tests the shape directly, without the ring. Enabling registers the source with
 * the engine's NavMeshWorld and disabling removes it from that same world.
 */
#include "platform/navigation/NavMeshSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

constexpr int kCylinderSides = 16;

// The turned x and z axes of a yaw (degrees): +90 takes z (forward) to x (right).
struct YawAxes {
  glm::vec3 x, z;
};
// Both axes are horizontal unit vectors, so a dot product with one gives a distance along it. At
// yaw 90, x becomes (0, 0, -1) and z becomes (1, 0, 0).
YawAxes AxesOf(float yawDegrees) {
  const float r = yawDegrees * Maths::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {glm::vec3(c, 0.0f, -s), glm::vec3(s, 0.0f, c)};
}

// Adds a triangle whose winding makes cross(b - a, c - a) point along `outward`.
void AddTriangle(std::vector<float>& vertices, std::vector<int>& indices, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, const glm::vec3& outward) {
  // Counting from the vertices already present lets several shapes append to the same buffers.
  // Corners are not shared between triangles.
  const int base = static_cast<int>(vertices.size() / 3);
  for (const glm::vec3* p : {&a, &b, &c}) {
    vertices.push_back(p->x);
    vertices.push_back(p->y);
    vertices.push_back(p->z);
  }
  // Swapping the last two indices reverses the winding, so callers may pass corners in either
  // direction.
  const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.0f;
  indices.push_back(base);
  indices.push_back(flip ? base + 2 : base + 1);
  indices.push_back(flip ? base + 1 : base + 2);
}

void AddQuad(std::vector<float>& vertices, std::vector<int>& indices, const glm::vec3& a, const glm::vec3& b,
             const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward) {
  // The corners must run around the quad's edge, since it is split along the diagonal from a to c.
  AddTriangle(vertices, indices, a, b, c, outward);
  AddTriangle(vertices, indices, a, c, d, outward);
}

}  // namespace

void NavMeshSource::OnEnable() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    registration_.world = &engine->Subsystem<NavMeshWorld>();
    registration_.world->AddSource(*this);
  }
}

void NavMeshSource::OnDisable() {
  if (registration_.world) registration_.world->RemoveSource(*this);
  // Cleared after removal, so a repeated call does nothing.
  registration_.world = nullptr;
}

float NavMeshSource::WorldYaw() const {
  const glm::quat q = transform().rotation();
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  // Below a horizontal length of about 0.0001 the forward direction is too short to give a
  // dependable heading.
  if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z) * Maths::Rad2Deg;
  const glm::vec3 r = q * glm::vec3(1.0f, 0.0f, 0.0f);  // forward points straight up or down
  // Inverts the x axis of AxesOf, (cos, 0, -sin): a right vector of (0, 0, -1) gives 90 degrees.
  return std::atan2(-r.z, r.x) * Maths::Rad2Deg;
}

glm::vec3 NavMeshSource::WorldSize() const {
  const glm::vec3 s = transform().lossyScale();
  // The absolute value keeps the size positive under a mirroring scale.
  return glm::abs(size * s);
}

float NavMeshSource::WorldRadius() const {
  const glm::vec3 s = glm::abs(transform().lossyScale());
  // The larger horizontal scale keeps the shape round: radius 0.5 under scale (2, 1, 3) becomes
  // 1.5.
  return radius * std::max(s.x, s.z);
}

glm::vec3 NavMeshSource::WorldCenter() const {
  const YawAxes axes = AxesOf(WorldYaw());
  // The scale keeps its sign here, unlike in WorldSize, so mirroring moves the centre to the other
  // side.
  const glm::vec3 offset = center * transform().lossyScale();
  return transform().position() + axes.x * offset.x + glm::vec3(0.0f, offset.y, 0.0f) + axes.z * offset.z;
}

void NavMeshSource::Footprint(std::vector<glm::vec3>& polygon, float& bottom, float& top) const {
  polygon.clear();
  const glm::vec3 c = WorldCenter();
  const glm::vec3 s = WorldSize();
  bottom = c.y - 0.5f * s.y;
  top = c.y + 0.5f * s.y;
  const glm::vec3 base(c.x, bottom, c.z);
  const YawAxes axes = AxesOf(WorldYaw());
  if (shape == Shape::Box) {
    const glm::vec3 hx = axes.x * (0.5f * s.x), hz = axes.z * (0.5f * s.z);
    // Listed in order around the box, as the fans and side walls in AppendTriangles require.
    polygon = {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz};
    return;
  }
  // Corners on a slightly larger circle, so the polygon's edges touch the circle.
  const float outer = WorldRadius() / std::cos(std::numbers::pi_v<float> / kCylinderSides);
  for (int i = 0; i < kCylinderSides; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
    polygon.push_back(base + axes.x * (outer * std::cos(a)) + axes.z * (outer * std::sin(a)));
  }
}

// Height is ignored, and with margin 0 a point exactly on the border is outside. A cylinder is
// tested as a true circle, slightly smaller than its Footprint polygon.
bool NavMeshSource::FootprintContains(const glm::vec3& point, float margin) const {
  const glm::vec3 c = WorldCenter();
  if (shape == Shape::Cylinder) {
    const float dx = point.x - c.x, dz = point.z - c.z;
    const float r = WorldRadius() + margin;
    return dx * dx + dz * dz < r * r;
  }
  const YawAxes axes = AxesOf(WorldYaw());
  const glm::vec3 d(point.x - c.x, 0.0f, point.z - c.z);
  const glm::vec3 s = WorldSize();
  return std::abs(glm::dot(d, axes.x)) < 0.5f * s.x + margin && std::abs(glm::dot(d, axes.z)) < 0.5f * s.z + margin;
}

void NavMeshSource::AppendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const {
  std::vector<glm::vec3> ring;
  float bottom = 0.0f, top = 0.0f;
  Footprint(ring, bottom, top);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 lift(0.0f, top - bottom, 0.0f);
  const size_t n = ring.size();
  if (n < 3) return;
  // Top face (a fan over the convex ring).
  for (size_t i = 1; i + 1 < n; ++i) AddTriangle(vertices, indices, ring[0] + lift, ring[i] + lift, ring[i + 1] + lift, up);
  // A flat area ends with its top face. A box with height goes on to 12 triangles: 2 on top, 2
  // below and 8 on the sides.
  if (top - bottom <= 0.0f) return;  // a flat area
  for (size_t i = 1; i + 1 < n; ++i) AddTriangle(vertices, indices, ring[0], ring[i], ring[i + 1], -up);
  glm::vec3 middle(0.0f);
  for (const glm::vec3& p : ring) middle += p;
  middle /= static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3& a = ring[i];
    const glm::vec3& b = ring[(i + 1) % n];
    // The ring is convex, so the direction from its middle to a side's midpoint points out of the
    // solid.
    glm::vec3 outward = 0.5f * (a + b) - middle;
    outward.y = 0.0f;
    AddQuad(vertices, indices, a, b, b + lift, a + lift, outward);
  }
}

}  // namespace clinic
