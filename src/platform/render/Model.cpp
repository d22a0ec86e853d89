/*
 * Collects the coloured parts of a model, each a mesh number with size, offset and rotation. The
 * author function runs the first time the parts or the radius are asked for, and its calls to Add,
 * BevelBox, RoundCylinder, Blob and Include fill the list. The shaped helpers name their mesh
 * after its proportions, so parts of the same proportions draw one shared mesh at different sizes.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "platform/base/Maths.h"

namespace clinic {
namespace {

// Shares of a size, rounded so that parts of nearly one shape share a mesh (and a draw).
float Share(float part, float whole) {
  // Written this way round so that a NaN size is caught as well.
  if (!(whole > 1e-6f)) return 0.0f;
  // Steps of 0.005: a bevel of 0.03 on a size of 0.7 is 0.0429 and becomes 0.045. Three decimals
  // in a mesh name therefore tell any two shares apart.
  return std::round(std::clamp(part / whole, 0.0f, 0.5f) * 200.0f) / 200.0f;
}

}  // namespace

Model::Part& Model::Part::Turn(const glm::vec3& eulerDegrees) {
  rotation = Maths::Euler(eulerDegrees);
  return *this;
}

const std::vector<Model::Part>& Model::parts() const {
  ++partsAsked_;
  if (!authored_ && !authoring_ && author_) {
    // If the author function asks for this model's parts, it gets the list so far instead of
    // starting itself again.
    authoring_ = true;
    author_(const_cast<Model&>(*this));
    authoring_ = false;
    authored_ = true;
    // Half the diagonal of the size reaches the farthest corner whichever way the part is turned.
    for (const Part& p : parts_) radius_ = std::max(radius_, glm::length(p.offset) + 0.5f * glm::length(p.size));
  }
  return parts_;
}

Model::Part& Model::Add(PrimitiveShape shape, const glm::vec3& size, const glm::vec3& offset, const glm::vec4& color) {
  Part p;
  // The shapes' numbers lie below Mesh::kFirstId, so they can't clash with a mesh's id.
  p.mesh = static_cast<uint32_t>(shape);
  p.size = size;
  p.offset = offset;
  p.color = color;
  parts_.push_back(p);
  // The reference holds only until the next part is added, as the list may move.
  return parts_.back();
}

Model::Part& Model::Add(const Mesh& mesh, const glm::vec3& size, const glm::vec3& offset, const glm::vec4& color) {
  Part& p = Add(PrimitiveShape::Box, size, offset, color);
  p.mesh = mesh.id();
  return p;
}

Model::Part& Model::BevelBox(const glm::vec3& size, float bevel, const glm::vec3& offset, const glm::vec4& color) {
  const glm::vec3 share(Share(bevel, size.x), Share(bevel, size.y), Share(bevel, size.z));
  char name[64];
  std::snprintf(name, sizeof name, "BevelBox %.3f %.3f %.3f", share.x, share.y, share.z);
  return Add(Mesh::Named(name, [share] { return MeshData::BevelBox(share); }), size, offset, color);
}

Model::Part& Model::RoundCylinder(float diameter, float height, float round, const glm::vec3& offset,
                                  const glm::vec4& color) {
  const float across = Share(round, diameter), up = Share(round, height);
  char name[64];
  std::snprintf(name, sizeof name, "RoundCylinder %.3f %.3f", across, up);
  const auto build = [across, up] {
    // The rim rounded by a quarter circle in three steps.
    std::vector<glm::vec2> profile;
    const auto corner = [&](float y0, float ySign, bool rising) {
      for (int k = 0; k <= 3; ++k) {
        const float a = (rising ? static_cast<float>(k) : static_cast<float>(3 - k)) / 3.0f * 1.5707964f;
        // At a = 0 the point lies on the flat end, at a quarter turn on the wall. With both shares
        // 0.1 the bottom corner runs from (0.4, -0.5) to (0.5, -0.4).
        profile.push_back({0.5f - across + across * std::sin(a), y0 + ySign * (up - up * std::cos(a))});
      }
    };
    // Starting and ending on the axis makes the flat ends part of the profile, so Lathe adds no
    // caps.
    profile.push_back({0.0f, -0.5f});
    corner(-0.5f, 1.0f, true);
    corner(0.5f, -1.0f, false);
    profile.push_back({0.0f, 0.5f});
    return MeshData::Lathe(profile, 16, true);
  };
  return Add(Mesh::Named(name, build), {diameter, height, diameter}, offset, color);
}

Model::Part& Model::Blob(const glm::vec3& size, uint32_t seed, float roughness, const glm::vec3& offset,
                         const glm::vec4& color) {
  char name[64];
  std::snprintf(name, sizeof name, "Blob %u %.2f", seed, roughness);
  return Add(Mesh::Named(name, [seed, roughness] { return MeshData::Blob(1, roughness, seed); }), size, offset, color);
}

void Model::Include(const Model& other, const glm::vec3& offset, const glm::quat& rotation, float scale) {
  for (const Part& source : other.parts()) {
    Part p = source;
    // Scaled, then turned, then moved, so the included model keeps its layout about its own
    // origin.
    p.offset = offset + rotation * (source.offset * scale);
    p.rotation = rotation * source.rotation;
    p.size = source.size * scale;
    parts_.push_back(p);
  }
}

float Model::radius() const {
  // Called for its effect: the first call fills in radius_.
  parts();
  return radius_;
}

}  // namespace clinic
