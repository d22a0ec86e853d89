#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <bit>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/PrimitiveMesh.h"

namespace clinic::sdl {
namespace {

float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// An order key for a float >= 0.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(std::max(v, 0.0f)); }

}  // namespace

void DrawList::Add(const glm::mat4& world, float mirror, const glm::vec3& size, const glm::vec3& offset, uint8_t shape,
                   const glm::vec4& color, const glm::vec4& emission, bool casts, bool receives,
                   const glm::vec3& camera) {
  Instance inst;
  inst.model[0] = world[0] * size.x;
  inst.model[1] = world[1] * size.y;
  inst.model[2] = world[2] * size.z;
  inst.model[3] = world * glm::vec4(offset, 1.0f);
  // Normals turn by the cofactor matrix (the inverse transpose times the determinant): it
  // stays right for flattened shapes (a plane's zero height) where the inverse does not.
  const glm::vec3 a(inst.model[0]), b(inst.model[1]), c(inst.model[2]);
  const float sign = mirror * SignOf(size.x) * SignOf(size.y) * SignOf(size.z);
  inst.normal[0] = glm::cross(b, c) * sign;
  inst.normal[1] = glm::cross(c, a) * sign;
  inst.normal[2] = glm::cross(a, b) * sign;
  inst.color = color;
  inst.emission = glm::vec4(glm::vec3(emission), receives ? 1.0f : 0.0f);
  const auto index = static_cast<uint32_t>(made_.size());
  made_.push_back(inst);

  const bool mirrored = sign < 0.0f;
  if (color.w >= 1.0f) {
    const uint64_t group = (static_cast<uint64_t>(shape) << 2) | (mirrored ? 2u : 0u) | (casts ? 0u : 1u);
    opaque_.push_back(Draw{(group << 32) | index, index, shape, mirrored, casts});
  } else {
    const glm::vec3 d = glm::vec3(inst.model[3]) - camera;
    const uint64_t nearness = ~Bits(glm::dot(d, d)) & 0xFFFFFFFFu;  // far ones first
    seeThrough_.push_back(Draw{(nearness << 32) | index, index, shape, mirrored, false});
  }
}

void DrawList::Place(const std::vector<Draw>& draws) {
  const size_t firstBatch = batches_.size();
  for (const Draw& d : draws) {
    if (batches_.size() == firstBatch || batches_.back().shape != d.shape || batches_.back().mirrored != d.mirrored) {
      batches_.push_back(Batch{d.shape, d.mirrored, static_cast<uint32_t>(ordered_.size()), 0, 0});
    }
    ++batches_.back().count;
    if (d.casts) {
      ++batches_.back().casters;
      ++casters_;
    }
    ordered_.push_back(made_[d.index]);
  }
}

void DrawList::Build(const glm::vec3& cameraPosition) {
  made_.clear();
  ordered_.clear();
  opaque_.clear();
  seeThrough_.clear();
  batches_.clear();
  casters_ = 0;
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const glm::vec4 color = r->GetColor("_Color");
    if (!(color.w > 0.0f)) continue;
    const glm::vec4 emission = r->GetColor("_EmissionColor");
    const glm::mat4& world = r->transform().localToWorldMatrix();
    const float mirror = SignOf(glm::determinant(glm::mat3(world)));
    const bool casts = r->castShadows && color.w >= 1.0f;
    if (r->shape == PrimitiveShape::Capsule) {
      PrimitiveMesh::Part parts[3];
      const int n = PrimitiveMesh::CapsuleParts(r->size, r->offset, parts);
      for (int i = 0; i < n; ++i) {
        Add(world, mirror, parts[i].size, parts[i].offset, static_cast<uint8_t>(parts[i].shape), color, emission, casts,
            r->receiveShadows, cameraPosition);
      }
    } else {
      Add(world, mirror, r->size, r->offset, static_cast<uint8_t>(r->shape), color, emission, casts, r->receiveShadows,
          cameraPosition);
    }
  }
  const auto byKey = [](const Draw& x, const Draw& y) { return x.key < y.key; };
  std::sort(opaque_.begin(), opaque_.end(), byKey);
  std::sort(seeThrough_.begin(), seeThrough_.end(), byKey);
  Place(opaque_);
  firstSeeThrough_ = batches_.size();
  Place(seeThrough_);
}

}  // namespace clinic::sdl
