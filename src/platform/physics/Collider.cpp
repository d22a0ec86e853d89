/*
 * Registers colliders with the physics world and answers geometric questions about them from the
 * node's placement. Enabling adds a collider to the current engine's world; disabling or
 * destroying it takes it out, and world_ decides which of these calls act. The geometry queries
 * need no registration: each calls Describe() afresh, applies the node's scale through
 * ColliderShape, then turns and moves the result into world space. Meshes instead send their
 * vertices through the node's matrix.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace clinic {

// Sizes come out non-negative for boxes, spheres and capsules, even under a mirroring scale; a
// mesh keeps the signed scale. A capsule of radius 0.5 and height 2 along y, under scale (1, 3,
// 2), takes the larger cross scale 2 for radius 1 and the axis scale 3 for height 6.
glm::vec3 ColliderShape::ScaledSize(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  switch (kind) {
    case Kind::Box:
      return glm::abs(size) * s;
    case Kind::Sphere:
      return glm::vec3(std::abs(size.x) * std::max({s.x, s.y, s.z}), 0.0f, 0.0f);
    case Kind::Capsule: {
      const int a = std::clamp(axis, 0, 2);
      const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      const float r = std::abs(size.x) * across;
      // Raising the height to two radii keeps the inner segment in CapsuleSegment from getting a
      // negative length.
      return glm::vec3(r, std::max(std::abs(size.y) * s[a], 2.0f * r), 0.0f);
    }
    case Kind::Mesh:
      return scale;
  }
  return glm::vec3(0.0f);
}

Collider::Collider() = default;

Collider::~Collider() {
  // Covers a collider that is still registered when it is destroyed.
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
  // A repeated enable must not add the collider twice.
  if (world_) return;
  // Without a current engine the collider stays unregistered, and Refresh and OnDisable then do
  // nothing.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::Refresh() {
  if (world_) world_->Refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) return world_->BodyOf(*this);
  // Not in the world: the body it would join.
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      // The body must itself be in a world and active; otherwise the search goes on to the next
      // component, then the parent.
      if (body && body->world_ && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

namespace {

// Scale is kept apart from rotation because the shape is scaled along its own axes before it is
// turned.
struct Placement {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};

Placement PlacementOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// The end points of a capsule's inner segment and its radius.
void CapsuleSegment(const ColliderShape& shape, const Placement& p, glm::vec3& a, glm::vec3& b, float& radius) {
  const glm::vec3 dims = shape.ScaledSize(p.scale);
  radius = dims.x;
  glm::vec3 axis(0.0f);
  axis[std::clamp(shape.axis, 0, 2)] = 1.0f;
  const glm::vec3 c = p.position + p.rotation * shape.ScaledCenter(p.scale);
  // The caps take one radius off each end: radius 0.5 and height 2 put the end points 0.5 either
  // side of the centre.
  const glm::vec3 half = p.rotation * axis * (dims.y * 0.5f - radius);
  a = c - half;
  b = c + half;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A capsule that is just a ball has both ends in one place; this avoids dividing by zero.
  if (len2 <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// The point of triangle abc nearest to p (the regions of the triangle's plane, edge by edge).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // vc, vb and va are unnormalised weights of c, b and a; one at or below zero puts p on the outer
  // side of the opposite edge. The corner tests come first, so the edge fractions stay within 0
  // and 1.
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Only points above or below the inside get here. For a (0,0,0), b (1,0,0), c (0,1,0) and p
  // (0.25, 0.25, 1), va is 0.5 and vb and vc are 0.25, giving (0.25, 0.25, 0).
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

glm::vec3 Collider::worldCenter() const {
  const Placement p = PlacementOf(transform());
  return p.position + p.rotation * Describe().ScaledCenter(p.scale);
}

Bounds Collider::bounds() const {
  const ColliderShape shape = Describe();
  const Placement p = PlacementOf(transform());
  const glm::vec3 c = p.position + p.rotation * shape.ScaledCenter(p.scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = shape.ScaledSize(p.scale) * 0.5f;
      const glm::mat3 r = glm::mat3_cast(p.rotation);
      glm::vec3 extent(0.0f);
      // Each turned box axis adds its absolute reach along the world axes. A cube of side 2 turned
      // 45° about y reaches about 1.41 in x and z.
      for (int col = 0; col < 3; ++col) extent += glm::abs(r[col]) * half[col];
      return {c - extent, c + extent};
    }
    case ColliderShape::Kind::Sphere: {
      const float r = shape.ScaledSize(p.scale).x;
      return {c - glm::vec3(r), c + glm::vec3(r)};
    }
    case ColliderShape::Kind::Capsule: {
      glm::vec3 a, b;
      float r;
      CapsuleSegment(shape, p, a, b, r);
      return {glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
    }
    case ColliderShape::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(*this);
      // Without vertices the limits below would stay inverted, so the box shrinks to the node's
      // position.
      if (mesh.vertices.empty()) return {p.position, p.position};
      const glm::mat4& m = transform().localToWorldMatrix();
      // Starting from inverted limits lets the first vertex set both corners.
      Bounds out{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
      for (const glm::vec3& v : mesh.vertices) {
        const glm::vec3 w(m * glm::vec4(v, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
      }
      return out;
    }
  }
  return {c, c};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
  const ColliderShape shape = Describe();
  const Placement p = PlacementOf(transform());
  const glm::vec3 c = p.position + p.rotation * shape.ScaledCenter(p.scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = shape.ScaledSize(p.scale) * 0.5f;
      // Clamping happens in the box's own frame, where its faces line up with the axes: with half
      // size 1, local (3, 0.5, 0) becomes (1, 0.5, 0). An inside point passes unchanged.
      const glm::vec3 local = glm::inverse(p.rotation) * (point - c);
      return c + p.rotation * glm::clamp(local, -half, half);
    }
    case ColliderShape::Kind::Sphere: {
      const float r = shape.ScaledSize(p.scale).x;
      const glm::vec3 d = point - c;
      const float len = glm::length(d);
      // The inside test also catches a point exactly at the centre, where the division would be by
      // zero.
      return len <= r ? point : c + d * (r / len);
    }
    case ColliderShape::Kind::Capsule: {
      glm::vec3 a, b;
      float r;
      CapsuleSegment(shape, p, a, b, r);
      // The capsule is treated as a sphere centred on the nearest point of its inner segment.
      const glm::vec3 q = ClosestOnSegment(point, a, b);
      const glm::vec3 d = point - q;
      const float len = glm::length(d);
      return len <= r ? point : q + d * (r / len);
    }
    case ColliderShape::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(*this);
      const glm::mat4& m = transform().localToWorldMatrix();
      const size_t n = mesh.vertices.size();
      // With no usable triangle the query point itself is returned.
      glm::vec3 best = point;
      float bestDistance = std::numeric_limits<float>::max();
      // Adding to i rather than subtracting from the unsigned size keeps an empty index list from
      // wrapping round; leftover indices that make no full triangle are ignored.
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
        // Triangles naming a vertex that doesn't exist are skipped, so vertices is never read past
        // its end.
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const glm::vec3 q = ClosestOnTriangle(point, glm::vec3(m * glm::vec4(mesh.vertices[i0], 1.0f)),
                                              glm::vec3(m * glm::vec4(mesh.vertices[i1], 1.0f)),
                                              glm::vec3(m * glm::vec4(mesh.vertices[i2], 1.0f)));
        // Squared distances give the same order without a square root; on a tie the earlier
        // triangle wins.
        const float d = glm::dot(q - point, q - point);
        if (d < bestDistance) {
          bestDistance = d;
          best = q;
        }
      }
      return best;
    }
  }
  return c;
}

}  // namespace clinic
