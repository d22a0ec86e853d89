#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace clinic::sdl {

// The shapes of one frame as the GPU takes them, worked out without GL: one instance per
// drawn primitive (a capsule in its parts, see PrimitiveMesh) for every enabled
// MeshRenderer on an active object whose "_Color" alpha is above 0, in batches that each
// become one instanced draw call.
//
// Order: the opaque shapes (alpha 1) by shape, then handedness (mirrored placements wind
// the other way), shadow casters first in each batch, then in the order the renderers were
// enabled; after them the see-through ones, farthest from the camera first, consecutive
// ones of one shape sharing a batch. See-through shapes cast no shadow.
class DrawList {
 public:
  // One shape's placement and look, as the vertex shader reads it per instance.
  struct Instance {
    glm::mat4 model;       // unit primitive to world: node, then offset, then size
    glm::vec3 normal[3];   // columns of the matrix that turns normals (cofactors, sign-fixed)
    glm::vec4 color;
    glm::vec4 emission;    // rgb from "_EmissionColor"; w: 1 when it receives shadows
  };
  static_assert(sizeof(Instance) == 33 * sizeof(float));

  struct Batch {
    uint8_t shape;  // PrimitiveShape
    bool mirrored;
    uint32_t first, count;  // in instances()
    uint32_t casters;       // the first `casters` of them cast shadows
  };

  void Build(const glm::vec3& cameraPosition);

  const std::vector<Instance>& instances() const { return ordered_; }
  const std::vector<Batch>& batches() const { return batches_; }
  size_t firstSeeThroughBatch() const { return firstSeeThrough_; }
  uint32_t casters() const { return casters_; }

 private:
  struct Draw {
    uint64_t key;
    uint32_t index;  // into made_
    uint8_t shape;
    bool mirrored;
    bool casts;
  };
  void Add(const glm::mat4& world, float mirror, const glm::vec3& size, const glm::vec3& offset, uint8_t shape,
           const glm::vec4& color, const glm::vec4& emission, bool casts, bool receives, const glm::vec3& camera);
  void Place(const std::vector<Draw>& draws);

  // Reused every frame.
  std::vector<Instance> made_, ordered_;
  std::vector<Draw> opaque_, seeThrough_;
  std::vector<Batch> batches_;
  size_t firstSeeThrough_ = 0;
  uint32_t casters_ = 0;
};

}  // namespace clinic::sdl
