#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/GlProgram.h"

namespace clinic {
class Camera;
class LineRenderer;
class ParticleSystem;
class Scene;
class TrailRenderer;
}  // namespace clinic

namespace clinic::sdl {

// The 3-D view: every enabled MeshRenderer seen from Camera::main(), lit by Light::sun()
// (a directional light plus ambient, with one orthographic shadow map around what the
// camera looks at), then lines, trails and particles over them.
//
// Shapes are drawn instanced, one draw call per primitive shape (and per mirrored or not),
// opaque ones first in shape order, then the see-through ones (colour alpha below 1) far to
// near, blended. Shapes with alpha 0 are skipped; see-through shapes cast no shadow.
// Without a sun the colours are drawn unlit; without a camera only the sky is.
class SceneRenderer {
 public:
  struct Options {
    int shadowMapSize = 2048;     // texels on a side
    float shadowDistance = 60.0f; // metres of the view that receive shadows, at most
  };
  // What the last frame drew.
  struct Stats {
    int shapes = 0;         // instances drawn (a capsule counts its parts)
    int shadowCasters = 0;  // instances drawn into the shadow map
    int drawCalls = 0;
    int lineSegments = 0;
    int particles = 0;
  };

  static constexpr glm::vec4 kSky{0.62f, 0.78f, 0.90f, 1.0f};

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs the GL context current; false with a reason when a shader or buffer fails.
  bool Init(const Options& options, std::string& error);
  // Clears the bound framebuffer to the sky and draws the view into the viewport
  // (0, 0, width, height). `scene` supplies lines, trails and particles (may be null).
  void Render(const Scene* scene, int width, int height);
  const Stats& stats() const { return stats_; }

 private:
  static constexpr int kShapeCount = 6;

  // One shape's placement and look, as the vertex shader reads it per instance.
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal[3];  // columns of the matrix that turns normals (cofactors, sign-fixed)
    glm::vec4 color;
    glm::vec4 emission;   // rgb; w: 1 receives shadows
  };
  static_assert(sizeof(Instance) == 33 * sizeof(float));

  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  // A shape to draw: where its instance is, and how it sorts.
  struct Draw {
    uint64_t key;
    uint32_t index;  // into instances_
    uint8_t shape;
    bool mirrored;
    bool casts;
  };
  struct Batch {
    uint8_t shape;
    bool mirrored;
    uint32_t first, count;  // in the uploaded instances
    uint32_t casters;       // the first `casters` of them cast shadows
  };
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  struct Point {
    glm::vec3 position;
    glm::vec4 color;
    float size;  // metres across
  };

  void Collect(const glm::vec3& cameraPosition);
  void AddInstance(const glm::mat4& world, float mirror, const glm::vec3& size, const glm::vec3& offset,
                   uint8_t shape, const glm::vec4& color, const glm::vec4& emission, bool casts, bool receives,
                   const glm::vec3& cameraPosition);
  void Upload();
  void BindInstances(uint32_t first) const;
  void DrawBatches(size_t begin, size_t end, bool shadowPass);
  void CollectEffects(const Scene& scene);
  void DrawEffects(const glm::mat4& viewProjection, const glm::mat4& projection, int height);
  glm::mat4 ShadowMatrix(const Camera& camera, const glm::vec3& lightDirection, float& texelWorld) const;

  Options options_;
  Stats stats_;
  GlProgram lit_, depth_, lines_, points_;
  std::array<Mesh, kShapeCount> meshes_{};
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  GLuint lineVao_ = 0, lineBuffer_ = 0, pointVao_ = 0, pointBuffer_ = 0;
  size_t lineCapacity_ = 0, pointCapacity_ = 0;

  // Reused every frame.
  std::vector<Instance> instances_;
  std::vector<Draw> opaque_, seeThrough_;
  std::vector<Instance> upload_;
  std::vector<Batch> batches_;
  size_t seeThroughBatch_ = 0;  // batches_ from here on are see-through
  std::vector<LineVertex> lineVertices_;
  std::vector<Point> particles_;

  struct Uniforms {
    GLint viewProjection, lightViewProjection, lightDirection, lightColor, ambient, shadowMap, shadowOn,
        shadowTexel, normalOffset;
  } litU_{};
  GLint depthViewProjection_ = -1;
  GLint linesViewProjection_ = -1;
  GLint pointsViewProjection_ = -1, pointsScale_ = -1;
};

}  // namespace clinic::sdl
