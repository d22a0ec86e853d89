#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/DrawList.h"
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
// Shapes are drawn instanced, one draw call per batch of the frame's DrawList: opaque ones
// by shape, then the see-through ones (colour alpha below 1) far to near, blended.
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
  // Clears the window's framebuffer to the sky and draws the view into (0, 0, width,
  // height). `scene` supplies lines, trails and particles (may be null).
  void Render(const Scene* scene, int width, int height);
  const Stats& stats() const { return stats_; }

 private:
  static constexpr int kShapeCount = 6;

  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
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

  void Upload();
  void BindInstances(uint32_t first) const;
  void DrawBatches(size_t begin, size_t end, bool shadowPass);
  void CollectEffects();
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
  DrawList shapes_;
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
