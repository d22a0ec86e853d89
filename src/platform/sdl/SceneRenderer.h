#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ParticleSystem.h"
#include "platform/sdl/CanvasWidgets.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlProgram.h"

namespace clinic {
class Camera;
class Canvas;
class Engine;
}  // namespace clinic

namespace clinic::sdl {

class TextCache;
class Textures;

// The 3-D view: every enabled MeshRenderer and every part of each ModelRenderer's model seen
// from Camera::main(), lit by Light::sun() (a directional light; an ambient term from the sky
// above and the ground below; a soft rim on outlines seen edge-on; one orthographic shadow
// map around what the camera looks at); then lines and trails; then everything
// see-through, far to near.
//
// Shapes are drawn instanced, one draw call per batch of the frame's DrawList: opaque ones
// by shape, then the see-through ones (colour alpha below 1) blended, far to near, merged
// with the flat pictures of the view, also far to near: sprites (SpriteRenderer), world-
// space canvases (their widgets as CanvasWidgets lays them out, each canvas as one piece at
// its position) and particle systems (camera-facing soft discs, each system as one piece).
// Pictures are drawn as instanced quads, unlit, depth-tested without writing depth;
// neighbours in that order with the same picture share a draw call, so all particles of the
// frame are one call when nothing see-through stands between them.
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
    int sprites = 0;
    int worldCanvases = 0;
    int worldWidgets = 0;  // images and texts on world-space canvases
    int meshesUploaded = 0;  // code-made meshes first drawn this frame
  };

  static constexpr glm::vec4 kSky{0.62f, 0.78f, 0.90f, 1.0f};

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs the GL context current; false with a reason when a shader or buffer fails. The
  // text cache and textures are shared with the interface and must outlive this.
  bool Init(const Options& options, TextCache& texts, Textures& textures, std::string& error);
  // Clears the window's framebuffer to the sky and draws the view into (0, 0, width,
  // height). `engine` supplies world-space canvases (may be null: lines, trails, sprites
  // and particles are drawn still).
  void Render(Engine* engine, int width, int height);
  const Stats& stats() const { return stats_; }
  int shadowMapSize() const { return options_.shadowMapSize; }

 private:
  static constexpr int kShapeCount = 6;

  // A mesh on the GPU: the primitive shapes at their PrimitiveShape, code-made meshes at
  // their Mesh id (uploaded the first time a batch draws them).
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  // A flat picture in the view, as the quad program reads it per instance.
  struct Quad {
    glm::vec3 centre;
    glm::vec3 halfRight, halfUp;
    glm::vec4 uv;  // uvMin (top left), uvMax
    glm::vec4 color;
    glm::vec4 fill;  // as CanvasWidgets::Quad::fill
  };
  // Quads drawn as one piece in the far-to-near order.
  struct Piece {
    float distance;  // squared, from the camera
    uint32_t first, count;  // in quads_
  };

  void Upload();
  void UploadMesh(uint32_t id, const void* vertices, size_t vertexBytes, const uint16_t* indices, size_t indexCount);
  void UploadNewMeshes();
  void BindInstances(uint32_t first) const;
  void DrawBatches(size_t begin, size_t end, bool shadowPass);
  void DrawSeeThroughShapes(uint32_t begin, uint32_t end);
  void DrawQuads(uint32_t begin, uint32_t end, const glm::mat4& viewProjection);
  void CollectLines();
  void CollectQuads(Engine* engine, const Camera& camera);
  void AddQuad(const glm::vec3& centre, const glm::vec3& halfRight, const glm::vec3& halfUp, const glm::vec4& uv,
               const glm::vec4& color, const glm::vec4& fill, GLuint texture);
  void ClosePiece(uint32_t first, const glm::vec3& at, const glm::vec3& eye);
  void DrawLines(const glm::mat4& viewProjection);
  void DrawSeeThrough(const glm::mat4& viewProjection, const glm::vec3& eye);
  glm::mat4 ShadowMatrix(const Camera& camera, const glm::vec3& lightDirection, float& texelWorld) const;

  Options options_;
  Stats stats_;
  GlProgram lit_, depth_, lines_, quadProgram_;
  std::vector<GpuMesh> meshes_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  GLuint lineVao_ = 0, lineBuffer_ = 0;
  size_t lineCapacity_ = 0;
  GLuint quadVao_ = 0, quadCorners_ = 0, quadBuffer_ = 0;
  size_t quadCapacity_ = 0;
  Textures* textures_ = nullptr;
  std::optional<CanvasWidgets> widgets_;

  // Reused every frame.
  DrawList shapes_;
  std::vector<LineVertex> lineVertices_;
  std::vector<Quad> quads_, orderedQuads_;
  std::vector<GLuint> quadTextures_, orderedTextures_;
  std::vector<Piece> pieces_;
  std::vector<float> seeThroughDistance_;  // of the see-through shape instances
  std::vector<ParticleSystem::Particle> particles_;
  std::vector<CanvasWidgets::Quad> widgetQuads_;
  std::vector<Canvas*> worldCanvases_;

  struct Uniforms {
    GLint viewProjection, lightViewProjection, lightDirection, lightColor, ambient, skyColor, groundColor, rim, eye, shadowMap, shadowOn,
        shadowTexel, normalOffset;
  } litU_{};
  GLint depthViewProjection_ = -1;
  GLint linesViewProjection_ = -1;
  GLint quadViewProjection_ = -1, quadTexture_ = -1;
};

}  // namespace clinic::sdl
