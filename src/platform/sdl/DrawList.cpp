/*
 * Gathers the enabled renderers into per-instance data, drops what no pass can see, sorts the rest
 * and groups it into batches. Build sets the culling volumes, sends each primitive through Add,
 * sorts the opaque and see-through lists by key, and lets Place copy the instances out in that
 * order. Add writes to made_ in the order it is called, and the Draw records refer to it by index,
 * so sorting moves small records and not whole instances. The batch counters of Place rely on the
 * sort having put the casters first.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/PrimitiveMesh.h"

namespace clinic::sdl {
namespace {

// Zero counts as positive. A plane's zero height would otherwise give a sign of 0 and wipe out its
// normals.
float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// An order key for a float >= 0.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(std::max(v, 0.0f)); }

constexpr float kHighestPatch = 1.0e4f;  // metres; patches above it keep their enable order

}  // namespace

// Builds one instance, tests its ball against the volumes and files it as opaque or see-through.
// The matrix is world × offset × size, written column by column. mirror is the sign of the world
// matrix's determinant, which callers work out once per renderer.
void DrawList::Add(const glm::mat4& world, float mirror, const glm::vec3& size, const glm::vec3& offset, uint32_t mesh,
                   const glm::vec4& color, const glm::vec4& emission, bool casts, bool receives,
                   const glm::vec3& camera, float tiles) {
  Instance inst;
  inst.model[0] = world[0] * size.x;
  inst.model[1] = world[1] * size.y;
  inst.model[2] = world[2] * size.z;
  inst.model[3] = world * glm::vec4(offset, 1.0f);
  // Normals turn by the cofactor matrix (the inverse transpose times the determinant): it
  // stays right for flattened shapes (a plane's zero height) where the inverse does not.
  const glm::vec3 a(inst.model[0]), b(inst.model[1]), c(inst.model[2]);
  // The sign of the whole placement, size included. A mirrored placement has a negative
  // determinant, which would turn the cofactor normals inwards; multiplying by the sign turns them
  // back. One negative size component mirrors, two cancel out.
  const float sign = mirror * SignOf(size.x) * SignOf(size.y) * SignOf(size.z);
  inst.normal[0] = glm::cross(b, c) * sign;
  inst.normal[1] = glm::cross(c, a) * sign;
  inst.normal[2] = glm::cross(a, b) * sign;
  inst.color = color;
  const float quarters = std::round(std::clamp(tiles, 0.0f, 8.0f) * 4.0f);
  // Packs two values in w: tiles 0.5 is 2 quarters, so with shadows received w is 1 + 4 = 5. The
  // quarters must stay whole numbers for the odd or even test to give the shadow flag back.
  inst.emission = glm::vec4(glm::vec3(emission), (receives ? 1.0f : 0.0f) + 2.0f * quarters);
  // The unit primitive lies within ±0.5 on each axis: a ball around its centre holds it.
  const glm::vec3 centre(inst.model[3]);
  // Half the sum of the three edge lengths is never less than half the box's diagonal, so the ball
  // may be too large but not too small: 1.5 for a unit cube that needs 0.87.
  const float radius = 0.5f * (glm::length(a) + glm::length(b) + glm::length(c));
  const bool seen = !view_ || view_->Touches(centre, radius);
  // Without views each caster counts as mapped. With views but no shadow pass shadowVolume_ is
  // null, and nothing does.
  const bool mapped = casts && (!view_ || (shadowVolume_ && shadowVolume_->Touches(centre, radius)));
  if (!seen && !mapped) return;
  const auto index = static_cast<uint32_t>(made_.size());
  made_.push_back(inst);

  const bool mirrored = sign < 0.0f;
  if (color.w >= 1.0f) {
    const Reach reach = mapped ? (seen ? Reach::Both : Reach::ShadowOnly) : (casts ? Reach::ViewCaster : Reach::View);
    // Flat patches on the ground come first, the highest first, so each floor pixel is
    // shaded once: the layers under it, and the floor slabs beneath, fail the depth test.
    const bool patch = mesh == static_cast<uint32_t>(PrimitiveShape::Plane);
    // Adding 1 keeps rank 0 for the patches. The group holds rank, then one bit for handedness,
    // then two for reach: mesh 2, mirrored, Both gives 3 × 8 + 4 + 1 = 29. Reach's numeric order
    // therefore decides the order inside a batch, and its values must stay below 4.
    const uint64_t rank = patch ? 0 : mesh + 1;
    const uint64_t group = (rank << 3) | (mirrored ? 4u : 0u) | static_cast<uint64_t>(reach);
    // Bit patterns of non-negative floats sort like the floats, so a smaller distance below
    // kHighestPatch comes first. Floats near 10000 are about 0.001 apart, so patches closer in
    // height than that can tie and fall back to their index. Height ranks patches within one
    // handedness and reach.
    const uint64_t within = patch ? Bits(kHighestPatch - centre.y) : index;
    opaque_.push_back(Draw{(group << 32) | within, index, mesh, mirrored, reach});
  } else {
    if (!seen) return;
    const glm::vec3 d = centre - camera;
    // Inverting the bits reverses the order: squared distance 9 sorts before 4. Equal distances go
    // by index, in the low half of the key.
    const uint64_t nearness = ~Bits(glm::dot(d, d)) & 0xFFFFFFFFu;  // far ones first
    seeThrough_.push_back(Draw{(nearness << 32) | index, index, mesh, mirrored, Reach::View});
  }
}

// Adds the parts of each model, using the same made_ indices as the mesh renderers before them.
void DrawList::AddModels(const glm::vec3& camera) {
  for (const ModelRenderer* r : ModelRenderer::All()) {
    if (r->model == nullptr || !r->isActiveAndEnabled() || !(r->color.w > 0.0f)) continue;
    const glm::mat4& world = r->transform().localToWorldMatrix();
    // The whole model out of both views is skipped without looking at its parts.
    if (view_) {
      const glm::vec3 centre(world[3]);
      // The largest axis scale is used, so scales of 1, 3 and 1 turn a radius of 0.5 into 1.5 and
      // a stretched model is not culled too early.
      const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                    glm::length(glm::vec3(world[2]))});
      const float radius = r->model->radius() * scale;
      const bool seen = view_->Touches(centre, radius);
      const bool mapped = r->castShadows && shadowVolume_ && shadowVolume_->Touches(centre, radius);
      if (!seen && !mapped) continue;
    }
    // A part's own rotation cannot mirror, so one sign per renderer serves all its parts.
    const float mirror = SignOf(glm::determinant(glm::mat3(world)));
    const glm::vec4 emission(r->emission, 0.0f);
    for (const Model::Part& part : r->model->parts()) {
      glm::vec4 color = part.color * r->color;
      // A tint index outside 0 to kTints - 1 leaves the part with its own colour times the
      // renderer's.
      if (part.tint >= 0 && part.tint < Model::kTints) color *= r->tints[static_cast<size_t>(part.tint)];
      if (!(color.w > 0.0f)) continue;
      // Holds the part's rotation and offset but not its size, which Add applies; the offset
      // passed to Add is therefore zero.
      glm::mat4 local = glm::mat4_cast(part.rotation);
      local[3] = glm::vec4(part.offset, 1.0f);
      const glm::mat4 placed = world * local;
      const bool casts = r->castShadows && part.castShadows && color.w >= 1.0f;
      if (part.mesh == static_cast<uint32_t>(PrimitiveShape::Capsule)) {
        PrimitiveMesh::Part pieces[3];
        const int n = PrimitiveMesh::CapsuleParts(part.size, glm::vec3(0.0f), pieces);
        for (int i = 0; i < n; ++i) {
          Add(placed, mirror, pieces[i].size, pieces[i].offset, static_cast<uint32_t>(pieces[i].shape), color,
              emission, casts, r->receiveShadows, camera);
        }
      } else {
        Add(placed, mirror, part.size, glm::vec3(0.0f), part.mesh, color, emission, casts, r->receiveShadows, camera);
      }
    }
  }
}

void DrawList::Volume::Set(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major): the planes are row 3 ± rows 0, 1, 2.
  glm::vec4 row[4];
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z; each inequality
  // is one plane. For the identity matrix the first two come out as x + 1 >= 0 and 1 - x >= 0.
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  for (int i = 0; i < 3; ++i) {
    planes[2 * i] = row[3] + row[i];
    planes[2 * i + 1] = row[3] - row[i];
  }
  for (glm::vec4& p : planes) {
    // Unit normals make the plane equation a distance, comparable with a radius. A plane without a
    // direction is left as it is to avoid dividing by zero.
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

// False when the ball is wholly behind one plane. A ball outside near a corner can still pass,
// which costs a draw but loses no shape.
bool DrawList::Volume::Touches(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

// Joins neighbours of equal mesh and handedness into batches. Reaches ShadowOnly, Both, View give
// count 3, casters 2, shadowOnly 1: the shadow map takes the first two, the main pass the last
// two.
void DrawList::Place(const std::vector<Draw>& draws) {
  const size_t firstBatch = batches_.size();
  for (const Draw& d : draws) {
    // Comparing with firstBatch forces a new batch at the start of each call, so see-through
    // shapes never join the last opaque batch.
    if (batches_.size() == firstBatch || batches_.back().mesh != d.mesh || batches_.back().mirrored != d.mirrored) {
      batches_.push_back(Batch{d.mesh, d.mirrored, static_cast<uint32_t>(ordered_.size()), 0, 0});
    }
    ++batches_.back().count;
    if (d.reach == Reach::ShadowOnly || d.reach == Reach::Both) {
      ++batches_.back().casters;
      ++casters_;
    }
    if (d.reach == Reach::ShadowOnly) ++batches_.back().shadowOnly;
    ordered_.push_back(made_[d.index]);
  }
}

void DrawList::Build(const glm::vec3& cameraPosition, const Views* views) {
  // Null volumes switch culling off. They are reset on each call so that a build without views
  // does not use the previous frame's.
  view_ = nullptr;
  shadowVolume_ = nullptr;
  if (views) {
    viewVolume_.Set(views->camera);
    view_ = &viewVolume_;
    if (views->shadows) {
      shadowMapVolume_.Set(views->shadowMap);
      shadowVolume_ = &shadowMapVolume_;
    }
  }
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
        Add(world, mirror, parts[i].size, parts[i].offset, static_cast<uint32_t>(parts[i].shape), color, emission, casts,
            r->receiveShadows, cameraPosition);
      }
    } else {
      Add(world, mirror, r->size, r->offset, static_cast<uint32_t>(r->shape), color, emission, casts, r->receiveShadows,
          cameraPosition, r->tiles);
    }
  }
  AddModels(cameraPosition);
  // The index breaks ties because std::sort does not keep equal elements in order; without it,
  // patches of equal height could swap places between frames.
  const auto byKey = [](const Draw& x, const Draw& y) { return x.key != y.key ? x.key < y.key : x.index < y.index; };
  std::sort(opaque_.begin(), opaque_.end(), byKey);
  std::sort(seeThrough_.begin(), seeThrough_.end(), byKey);
  Place(opaque_);
  // Must be read between the two Place calls. With no see-through shapes it equals the number of
  // batches.
  firstSeeThrough_ = batches_.size();
  Place(seeThrough_);
}

}  // namespace clinic::sdl
