#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace clinic::sdl {

// The shapes of one frame as the GPU takes them, worked out without GL: one instance per
// drawn primitive (a capsule in its parts, see PrimitiveMesh) for every enabled
// MeshRenderer on an active object whose "_Color" alpha is above 0, and one for every part
// of the model of each enabled ModelRenderer whose colour's alpha is above 0 (its parts
// after the mesh renderers), in batches that each become one instanced draw call.
//
// Order: the opaque shapes (alpha 1) by mesh (a primitive shape or a code-made Mesh; flat
// planes first, the highest first, so the floor layers under them are not shaded twice), then handedness (mirrored placements wind
// the other way), shadow casters first in each batch, then in the order the renderers were
// enabled; after them the see-through ones, farthest from the camera first, consecutive
// ones of one shape sharing a batch. See-through shapes cast no shadow.
//
// Given the views of the frame (Build's `views`), a shape whose bounding ball lies wholly
// outside the camera's view is not drawn by the main pass, and a caster wholly outside the
// shadow map's volume is not drawn into the map; a shape in neither is left out. Within a
// batch the casters seen only by the shadow map come first, then the casters of both
// passes, then the rest.
class DrawList {
 public:
  // One shape's placement and look, as the vertex shader reads it per instance.
  struct Instance {
    glm::mat4 model;       // unit primitive to world: node, then offset, then size
    glm::vec3 normal[3];   // columns of the matrix that turns normals (cofactors, sign-fixed)
    glm::vec4 color;
    glm::vec4 emission;    // rgb from "_EmissionColor"; w: 1 when it receives shadows, plus 2 × its
                           // tile size in quarter metres (MeshRenderer::tiles)
  };
  static_assert(sizeof(Instance) == 33 * sizeof(float));

  struct Batch {
    uint32_t mesh;  // a PrimitiveShape or a Mesh's id
    bool mirrored;
    uint32_t first, count;    // in instances()
    uint32_t casters;         // the first `casters` of them are drawn into the shadow map
    uint32_t shadowOnly = 0;  // the first `shadowOnly` of them are not drawn in the main pass
  };

  // The view-projection matrices of the frame's passes (clip space from -w to w).
  struct Views {
    glm::mat4 camera{1.0f};
    bool shadows = false;  // whether there is a shadow pass (else no shape is a caster)
    glm::mat4 shadowMap{1.0f};
  };

  // Without `views` nothing is left out for being out of sight.
  void Build(const glm::vec3& cameraPosition, const Views* views = nullptr);

  const std::vector<Instance>& instances() const { return ordered_; }
  const std::vector<Batch>& batches() const { return batches_; }
  size_t firstSeeThroughBatch() const { return firstSeeThrough_; }
  uint32_t casters() const { return casters_; }

 private:
  // Where a shape is drawn, in its batch's order.
  enum class Reach : uint8_t { ShadowOnly, Both, ViewCaster, View };
  struct Draw {
    uint64_t key;
    uint32_t index;  // into made_
    uint32_t mesh;
    bool mirrored;
    Reach reach;
  };
  // The six planes of a view-projection's volume, inward (a point p is inside all when
  // dot(plane.xyz, p) + plane.w >= 0), normalised so balls can be tested against them.
  struct Volume {
    glm::vec4 planes[6];
    void Set(const glm::mat4& viewProjection);
    bool Touches(const glm::vec3& centre, float radius) const;
  };
  void Add(const glm::mat4& world, float mirror, const glm::vec3& size, const glm::vec3& offset, uint32_t mesh,
           const glm::vec4& color, const glm::vec4& emission, bool casts, bool receives, const glm::vec3& camera,
           float tiles = 0.0f);

  const Volume* view_ = nullptr;
  const Volume* shadowVolume_ = nullptr;
  Volume viewVolume_, shadowMapVolume_;
  void Place(const std::vector<Draw>& draws);
  void AddModels(const glm::vec3& camera);

  // Reused every frame.
  std::vector<Instance> made_, ordered_;
  std::vector<Draw> opaque_, seeThrough_;
  std::vector<Batch> batches_;
  size_t firstSeeThrough_ = 0;
  uint32_t casters_ = 0;
};

}  // namespace clinic::sdl
