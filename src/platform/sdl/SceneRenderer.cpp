/*
 * Renders the 3-D view in passes: the clear, a depth map seen from the sun, the opaque shapes,
 * then lines and see-through things with blending. Render drives them all. Shapes come from
 * shapes_ as batches of instances, opaque batches ahead of see-through ones, and the passes select
 * ranges of that list. Sprites, world canvases and particles are gathered as quads grouped into
 * pieces, which DrawSeeThrough merges with the see-through shapes by distance. GL state carries
 * over from pass to pass, so their order matters, and Init must have succeeded first.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Camera.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/scene/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/PrimitiveMesh.h"
#include "platform/sdl/Textures.h"

namespace clinic::sdl {
namespace {

// Locations of the vertex inputs, shared by the lit and the depth program.
enum Attribute : GLuint {
  // These numbers must equal the layout locations written in the shaders, as GL raises no error on
  // a mismatch. UploadMesh also relies on kModel to kEmission being one range without gaps.
  kPosition = 0,
  kNormal = 1,
  kModel = 2,        // 2..5, one column each
  kNormalMatrix = 6, // 6..8
  kColor = 9,
  kEmission = 10,
};

// Normals have their own matrix because a model matrix with uneven scale would tilt them; one that
// comes out with almost no length falls back to straight up instead of being divided by zero. The
// point looked up in the shadow map is moved out along the normal by uNormalOffset, which helps
// keep a surface from shadowing itself.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec3 n = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  vNormal = n;
  vWorld = world.xyz;
  vColor = aColor;
  vEmission = aEmission;
  vShadow = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// vEmission.w packs two values: its remainder by 2 says whether shadows fall on the surface, and
// its half, rounded down, is the tile size in quarter metres. So 5 means shadows and tiles of 2 ×
// 0.25 = 0.5 m, 4 the same tiles without shadows, and 1 shadows without tiles. Sunlit averages
// four lookups around the point to soften the edge, and counts points beside or beyond the map as
// lit. Direct light gets the share that uAmbient leaves, so white light on a fully lit face adds
// up to 1.
constexpr const char* kLitFragment = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uRim;
uniform vec3 uEye;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadow;
out vec4 fragColor;
float Sunlit(vec4 s) {
  vec3 c = s.xyz / s.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float sum = texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * uShadowTexel, c.z));
  sum += texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * uShadowTexel, c.z));
  sum += texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * uShadowTexel, c.z));
  sum += texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * uShadowTexel, c.z));
  return sum * 0.25;
}
void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uLightDirection), 0.0);
  bool receives = mod(vEmission.w, 2.0) > 0.5;
  if (uShadowOn > 0.5 && receives && sun > 0.0) sun *= Sunlit(vShadow);
  vec3 base = vColor.rgb;
  float tile = floor(vEmission.w * 0.5) * 0.25;
  if (tile > 0.0) {  // floor tiles: every other one a shade darker, grout between
    vec2 at = vWorld.xz / tile;
    vec2 cell = floor(at);
    // Far off, where a tile is only a few pixels across, the pattern fades to its mean
    // rather than flickering.
    vec2 pixel = fwidth(at);
    float near = clamp(1.5 - 8.0 * max(pixel.x, pixel.y), 0.0, 1.0);
    vec2 toLine = abs(fract(at + 0.5) - 0.5) * tile;  // metres to the nearest grout line
    vec2 width = max(pixel * tile, vec2(1e-4));
    vec2 onLine = 1.0 - clamp((toLine - 0.012) / width, 0.0, 1.0);
    float grout = max(onLine.x, onLine.y);
    float shade = mix(1.0, 0.95, mod(cell.x + cell.y, 2.0)) * mix(1.0, 0.86, grout);
    base *= mix(0.95, shade, near);
  }
  // The shaded side: lit by the sky from above and the ground from below.
  vec3 ambient = uAmbient * mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
  vec3 shade = ambient + uLightColor * (1.0 - uAmbient) * sun;
  // Edge-on outlines catch a little extra light; faces seen square-on (the floor from the
  // camera) none.
  float edge = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
  float rim = uRim * smoothstep(0.6, 1.0, edge) * (0.6 + 0.4 * max(n.y, 0.0));
  fragColor = vec4(base * shade + rim * vec3(1.0, 0.98, 0.94) + vEmission.rgb, vColor.w);
}
)";

// Uses the same locations as the lit program, so one vertex array per mesh serves both passes;
// normals and colours are simply not read.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The shadow framebuffer has no colour attachment, so this colour goes nowhere and only the depth
// is kept.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Line points are stored in world space, so no model matrix is applied.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Flat pictures: a unit square per instance, stretched over its centre along its half
// right and half up vectors.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aHalfRight;
layout(location = 3) in vec3 aHalfUp;
layout(location = 4) in vec4 aUv;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aFill;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vAt;
out vec4 vFill;
void main() {
  vec2 at = aCorner * 0.5 + 0.5;
  vAt = at;
  vUv = vec2(mix(aUv.x, aUv.z, at.x), mix(aUv.w, aUv.y, at.y));
  vColor = aColor;
  vFill = aFill;
  gl_Position = uViewProjection * vec4(aCentre + aHalfRight * aCorner.x + aHalfUp * aCorner.y, 1.0);
}
)";

constexpr float kShadowBehind = 40.0f;  // metres of casters kept between the sun and the view

// Leaves the buffer bound and its contents undefined, so the caller must fill it with
// glBufferSubData right after. With a capacity of 1000 bytes, a need of 1200 gives 2000 and a need
// of 5000 gives 5000.
void Grow(GLuint buffer, size_t bytes, size_t& capacity) {
  // Grows by doubling; otherwise orphans the old storage so the driver need not wait for
  // the last frame's draws.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

// Needs the GL context current. Slots of meshes_ that were never filled hold the name 0, which GL
// ignores.
SceneRenderer::~SceneRenderer() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadCorners_);
  glDeleteBuffers(1, &quadBuffer_);
}

// A false return leaves the objects made so far to the destructor. The programs come first because
// the uniform locations are read from them.
bool SceneRenderer::Init(const Options& options, TextCache& texts, Textures& textures, std::string& error) {
  options_ = options;
  textures_ = &textures;
  widgets_.emplace(texts, textures);
  // The clamped size is kept in options_, where the texture, the shadow viewport and the texel
  // sizes all read it, so they cannot disagree. A request for 100 becomes 256.
  options_.shadowMapSize = std::clamp(options_.shadowMapSize, 256, 8192);
  if (!lit_.Build("lit", kLitVertex, kLitFragment, error) ||
      !depth_.Build("depth", kDepthVertex, kDepthFragment, error) ||
      !lines_.Build("lines", kLineVertex, kColorFragment, error) ||
      !quadProgram_.Build("pictures", kQuadVertex, CanvasWidgets::kFragmentShader, error)) {
    return false;
  }
  litU_.viewProjection = lit_.Uniform("uViewProjection");
  litU_.lightViewProjection = lit_.Uniform("uLightViewProjection");
  litU_.lightDirection = lit_.Uniform("uLightDirection");
  litU_.lightColor = lit_.Uniform("uLightColor");
  litU_.ambient = lit_.Uniform("uAmbient");
  litU_.skyColor = lit_.Uniform("uSkyColor");
  litU_.groundColor = lit_.Uniform("uGroundColor");
  litU_.rim = lit_.Uniform("uRim");
  litU_.eye = lit_.Uniform("uEye");
  litU_.shadowMap = lit_.Uniform("uShadowMap");
  litU_.shadowOn = lit_.Uniform("uShadowOn");
  litU_.shadowTexel = lit_.Uniform("uShadowTexel");
  litU_.normalOffset = lit_.Uniform("uNormalOffset");
  depthViewProjection_ = depth_.Uniform("uViewProjection");
  linesViewProjection_ = lines_.Uniform("uViewProjection");
  quadViewProjection_ = quadProgram_.Uniform("uViewProjection");
  quadTexture_ = quadProgram_.Uniform("uTexture");

  glGenBuffers(1, &instanceBuffer_);
  // Each primitive takes its enum value as mesh id, so UploadNewMeshes later finds these slots
  // filled and passes them by.
  for (int s = 0; s < kShapeCount; ++s) {
    const PrimitiveMesh data = PrimitiveMesh::Build(static_cast<PrimitiveShape>(s));
    UploadMesh(static_cast<uint32_t>(s), data.vertices.data(), data.vertices.size() * sizeof(PrimitiveMesh::Vertex),
               data.indices.data(), data.indices.size());
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how far the point is lit instead of a depth: 1 if it is
  // no farther from the sun than the stored depth. Linear filtering then typically blends
  // neighbouring results, which softens the edge further.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The caller's framebuffer is noted here and bound again before the status is acted on, so the
  // failure return restores it too.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  // With depth as the only attachment, the draw and read buffers are set to none; some drivers
  // would otherwise call the framebuffer incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map framebuffer incomplete";
    return false;
  }

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));
  // Bottom left, bottom right, top left, top right: the order in which a strip of four vertices
  // fills a square.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadCorners_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // The per-picture inputs advance once per instance. Their pointers are left to DrawQuads, which
  // needs another starting place for each run.
  for (GLuint a = 1; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    error = "GL error while setting up the 3-D view";
    return false;
  }
  return true;
}

// Makes new GL objects for the slot without deleting old ones, so it is meant to be called once
// per id. It may also resize meshes_, which invalidates references to its elements.
void SceneRenderer::UploadMesh(uint32_t id, const void* vertices, size_t vertexBytes, const uint16_t* indices,
                               size_t indexCount) {
  if (meshes_.size() <= id) meshes_.resize(id + 1);
  GpuMesh& m = meshes_[id];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertices);
  glGenBuffers(1, &m.indices);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                        reinterpret_cast<const void*>(offsetof(MeshData::Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                        reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
  // The index buffer binding belongs to the vertex array, so it is made while m.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices,
               GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(indexCount);
  // Only the step per instance is fixed here; BindInstances sets the pointers before each draw.
  for (GLuint a = kModel; a <= kEmission; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

// Code-made meshes drawn for the first time this frame go to the GPU; an id that names no
// mesh gets an empty one, so its batch draws nothing.
void SceneRenderer::UploadNewMeshes() {
  for (const DrawList::Batch& b : shapes_.batches()) {
    // A vertex array of 0 marks a slot that resize opened for a higher id: if id 9 arrives before
    // id 8, slot 8 exists but still has to be filled.
    if (b.mesh < meshes_.size() && meshes_[b.mesh].vao != 0) continue;
    const Mesh* mesh = Mesh::ById(b.mesh);
    static const MeshData kNone;
    // Even an id without a mesh gets a vertex array, so the test above skips it from the next
    // frame on.
    const MeshData& data = mesh ? mesh->data() : kNone;
    UploadMesh(b.mesh, data.vertices.data(), data.vertices.size() * sizeof(MeshData::Vertex), data.indices.data(),
               data.indices.size());
    ++stats_.meshesUploaded;
  }
}

// Keeps the list order, so an index into instances() is also an index into the GPU buffer; the
// batches' first fields count on that.
void SceneRenderer::Upload() {
  const auto& instances = shapes_.instances();
  if (instances.empty()) return;
  const size_t bytes = instances.size() * sizeof(DrawList::Instance);
  Grow(instanceBuffer_, bytes, instanceCapacity_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Points the per-instance inputs at instance `first` by shifting their byte offsets, because
// glDrawElementsInstanced always counts instances from 0. The pointers are stored in the bound
// vertex array, so the mesh's array must be bound before this call.
void SceneRenderer::BindInstances(uint32_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = static_cast<size_t>(first) * sizeof(DrawList::Instance);
  const auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  constexpr GLsizei stride = sizeof(DrawList::Instance);
  for (GLuint i = 0; i < 4; ++i) {
    // A matrix input is passed as separate columns, each with its own location: column 2 of the
    // model matrix starts 32 bytes into it.
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawList::Instance, model) + i * sizeof(glm::vec4)));
  }
  for (GLuint i = 0; i < 3; ++i) {
    glVertexAttribPointer(kNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(DrawList::Instance, normal) + i * sizeof(glm::vec3)));
  }
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawList::Instance, color)));
  glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawList::Instance, emission)));
}

// Draws one of the two opaque passes from the same batches. It relies on the order inside a batch:
// casters outside the view first, then casters in view, then the rest. With count 10, casters 6
// and shadowOnly 2, the shadow pass draws instances 0 to 5 and the view draws 2 to 9.
void SceneRenderer::DrawBatches(size_t begin, size_t end, bool shadowPass) {
  for (size_t i = begin; i < end; ++i) {
    const DrawList::Batch& b = shapes_.batches()[i];
    const uint32_t skip = shadowPass ? 0 : b.shadowOnly;  // casters seen by the shadow map alone
    const GLsizei count = static_cast<GLsizei>(shadowPass ? b.casters : b.count - skip);
    if (count == 0) continue;
    const GpuMesh& mesh = meshes_[b.mesh];
    glBindVertexArray(mesh.vao);
    BindInstances(b.first + skip);
    // Mirroring turns a triangle's winding round, so the front face is swapped to keep culling the
    // inside. The shadow pass culls nothing and can skip this.
    if (!shadowPass) glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    ++stats_.drawCalls;
    if (shadowPass) stats_.shadowCasters += count;
  }
}

// An orthographic view along the sun that covers the part of the camera's view that
// receives shadows: the frustum up to where its corner rays meet the ground (y = 0), at
// most `shadowDistance` away, in a sphere so the map keeps its size as the camera turns.
// The centre is snapped to whole texels so shadow edges do not crawl as the camera moves.
glm::mat4 SceneRenderer::ShadowMatrix(const Camera& camera, const glm::vec3& lightDirection, float& texelWorld) const {
  // Keeps the near depth above 0 whatever the camera is set to.
  const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
  float farPlane = std::min({camera.farClipPlane, options_.shadowDistance});
  const glm::vec3 eye = camera.transform().position();
  float groundFar = 0.0f;
  // Only if all four corner rays land on the ground does the view have a lowest visible depth to
  // cut at; a camera at or below the ground has none.
  bool allHitGround = eye.y > 0.0f;
  for (int corner = 0; corner < 4 && allHitGround; ++corner) {
    // The corner's line of sight (parallel ones for an orthographic camera), from depth 0
    // to depth 1 along forward.
    const glm::vec3 from = camera.ViewportToWorldPoint(glm::vec3(corner & 1, corner >> 1, 0.0f));
    const glm::vec3 ray = camera.ViewportToWorldPoint(glm::vec3(corner & 1, corner >> 1, 1.0f)) - from;
    // A level or rising ray never lands. One such corner is enough to fall back to the full shadow
    // distance, as when the horizon is in view.
    if (ray.y >= -1e-4f || from.y <= 0.0f) {
      allHitGround = false;
    } else {
      // The ray spans one unit of depth, so height divided by its drop is the depth where it
      // lands: from 10 m up, falling 0.5 per unit, at depth 20. The farthest corner counts.
      groundFar = std::max(groundFar, from.y / -ray.y);
    }
  }
  // The margin of 5% and 1 m keeps the edge of the visible ground inside the map: depth 20 becomes
  // 22.
  if (allHitGround) farPlane = std::min(farPlane, groundFar * 1.05f + 1.0f);
  // Keeps near and far apart even with a tiny far plane or shadow distance.
  farPlane = std::max(farPlane, nearPlane + 0.1f);

  glm::vec3 corners[8];
  glm::vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    const float depth = i < 4 ? nearPlane : farPlane;
    // The low two bits of i choose the viewport corner and the half of the range chooses the
    // depth: 0 to 3 lie on the near plane, 4 to 7 on the far one.
    corners[i] = camera.ViewportToWorldPoint(glm::vec3(i & 1, (i >> 1) & 1, depth));
    centre += corners[i] / 8.0f;
  }
  float radius = 1.0f;
  for (const glm::vec3& p : corners) radius = std::max(radius, glm::length(p - centre));
  // Whole metres hold the radius, and with it the texel size, steady while the view changes
  // slightly: 17.2 and 17.8 both give 18. The texel snapping below needs that steady size.
  radius = std::ceil(radius);

  const glm::vec3 f = glm::normalize(lightDirection);
  // A sun within about 8 degrees of vertical is almost parallel to y, and the cross product would
  // shrink towards zero, so z takes over as the helper axis.
  const glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  // The map spans the sphere's diameter: radius 20 on 2048 texels gives about 0.02 m per texel.
  // Render derives the normal offset from this.
  texelWorld = 2.0f * radius / static_cast<float>(options_.shadowMapSize);
  const float cr = glm::dot(centre, r), cu = glm::dot(centre, u);
  // Moves the centre back to a multiple of the texel size along both map axes: with texels of 0.02
  // and cr at 1.23, it goes to 1.22. Depth along the light needs no snapping.
  centre += r * (std::floor(cr / texelWorld) * texelWorld - cr) + u * (std::floor(cu / texelWorld) * texelWorld - cu);

  // Light space: x along r, y along u, z along the light, centred on `centre`.
  glm::mat4 view(1.0f);
  // glm indexes a matrix by column first, so each light axis fills a row here.
  for (int i = 0; i < 3; ++i) {
    view[i][0] = r[i];
    view[i][1] = u[i];
    view[i][2] = f[i];
  }
  view[3] = glm::vec4(-glm::dot(r, centre), -glm::dot(u, centre), -glm::dot(f, centre), 1.0f);
  // The box reaches kShadowBehind farther towards the sun than the sphere does, so that tall
  // things outside the view can still throw shadows into it. With radius 20 it runs from -60 to
  // 20.
  const float zNear = -radius - kShadowBehind, zFar = radius;
  glm::mat4 ortho(1.0f);
  ortho[0][0] = 1.0f / radius;
  ortho[1][1] = 1.0f / radius;
  // Takes zNear to -1 and zFar to 1. For -60 and 20 the scale is 2 / 80 = 0.025 and the shift 0.5,
  // so -60 gives -1.5 + 0.5 = -1 and 20 gives 0.5 + 0.5 = 1.
  ortho[2][2] = 2.0f / (zFar - zNear);
  ortho[3][2] = -(zFar + zNear) / (zFar - zNear);
  return ortho * view;
}

// Breaks each line into separate segments for GL_LINES, so inner points are stored twice: 4 points
// give 3 segments and 6 vertices. Keeping lines apart this way lets all of them share one draw
// call. Fewer than two points give nothing.
void SceneRenderer::CollectLines() {
  lineVertices_.clear();
  for (const LineRenderer* line : LineRenderer::All()) {
    if (!line->isActiveAndEnabled() || !(line->color.w > 0.0f)) continue;
    for (int i = 0; i + 1 < line->positionCount(); ++i) {
      lineVertices_.push_back({line->GetWorldPosition(i), line->color});
      lineVertices_.push_back({line->GetWorldPosition(i + 1), line->color});
    }
  }
  for (const TrailRenderer* trail : TrailRenderer::All()) {
    if (!trail->isActiveAndEnabled() || !(trail->color.w > 0.0f)) continue;
    const int n = trail->positionCount();
    // Fades out towards the oldest point.
    for (int i = 0; i + 1 < n; ++i) {
      // Index 0 is the oldest point. With 4 points the alphas run through 1/4, 2/4, 3/4 and 4/4 of
      // the trail's own, and two segments agree at the point they share, so no step shows.
      glm::vec4 older = trail->color, newer = trail->color;
      older.w *= static_cast<float>(i + 1) / static_cast<float>(n);
      newer.w *= static_cast<float>(i + 2) / static_cast<float>(n);
      lineVertices_.push_back({trail->GetPosition(i), older});
      lineVertices_.push_back({trail->GetPosition(i + 1), newer});
    }
  }
}

// quads_ and quadTextures_ must grow in step, as they are matched by index. The texture is kept
// apart because the quads are copied to the GPU as they are.
void SceneRenderer::AddQuad(const glm::vec3& centre, const glm::vec3& halfRight, const glm::vec3& halfUp,
                            const glm::vec4& uv, const glm::vec4& color, const glm::vec4& fill, GLuint texture) {
  quads_.push_back(Quad{centre, halfRight, halfUp, uv, color, fill});
  quadTextures_.push_back(texture);
}

// Wraps the quads added since `first` into one piece with a single sorting distance; the caller
// notes quads_.size() before adding them. Without new quads there is no piece, so count is at
// least 1. The distance stays squared, which sorts the same and saves a root.
void SceneRenderer::ClosePiece(uint32_t first, const glm::vec3& at, const glm::vec3& eye) {
  const auto end = static_cast<uint32_t>(quads_.size());
  if (end == first) return;
  const glm::vec3 d = at - eye;
  pieces_.push_back(Piece{glm::dot(d, d), first, end - first});
}

// Sprites, world-space canvases and particle systems, each one piece, in the order their
// lists give (enable order), then sorted far to near keeping that order among equals.
void SceneRenderer::CollectQuads(Engine* engine, const Camera& camera) {
  quads_.clear();
  quadTextures_.clear();
  pieces_.clear();
  const glm::vec3 eye = camera.transform().position();
  for (const SpriteRenderer* sprite : SpriteRenderer::All()) {
    const Sprite* picture = sprite->sprite.get();
    if (!sprite->isActiveAndEnabled() || picture == nullptr) continue;
    const glm::vec4 color = sprite->displayColor();
    if (!(color.w > 0.0f)) continue;
    glm::vec3 centre, halfRight, halfUp;
    sprite->Corners(&camera, centre, halfRight, halfUp);
    const auto first = static_cast<uint32_t>(quads_.size());
    AddQuad(centre, halfRight, halfUp, {0, 0, 1, 1}, color, glm::vec4(0.0f), textures_->Image(picture->image));
    ClosePiece(first, centre, eye);
    ++stats_.sprites;
  }

  worldCanvases_.clear();
  // A null engine just means no world canvases; sprites and particles come from their own lists.
  if (const EventSystem* events = engine ? engine->FindSubsystem<EventSystem>() : nullptr) {
    for (const Ref<Canvas>& ref : events->canvases()) {
      Canvas* canvas = ref.get();
      if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->worldSpace()) continue;
      const Transform* above = canvas->transform().parent();
      // A canvas below a parent faded to nothing is dropped before its widgets are laid out.
      if (above && !(CanvasGroup::AlphaOf(above->gameObject()) > 0.0f)) continue;
      worldCanvases_.push_back(canvas);
    }
  }
  for (const Canvas* canvas : worldCanvases_) {
    widgetQuads_.clear();
    CanvasWidgets::Counts counts;
    widgets_->Collect(*canvas, false, widgetQuads_, counts);
    const glm::quat rotation = canvas->DrawnRotation(&camera);
    // Half a canvas unit in world space, so that multiplying by a widget's full size gives the
    // half extents the shader wants. At worldScale 0.01, a widget 200 wide gets a half width of 1
    // and is 2 across.
    const glm::vec3 right = rotation * glm::vec3(0.5f * canvas->worldScale, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 0.5f * canvas->worldScale, 0.0f);
    const auto first = static_cast<uint32_t>(quads_.size());
    for (const CanvasWidgets::Quad& q : widgetQuads_) {
      const glm::vec2 size = q.max - q.min;
      glm::vec2 middle = 0.5f * (q.min + q.max);
      glm::vec3 halfRight = right * size.x, halfUp = up * size.y;
      if (q.turn != 0.0f) {  // turned about its pivot, in the panel's plane
        const float c = std::cos(q.turn), s = std::sin(q.turn);
        // The middle travels around the pivot while the half vectors turn by the same angle: after
        // a quarter turn halfRight points along the panel's up.
        const glm::vec2 d = middle - q.pivot;
        middle = q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        halfRight = (right * c + up * s) * size.x;
        halfUp = (up * c - right * s) * size.y;
      }
      AddQuad(canvas->CanvasToWorldPoint(middle, &camera), halfRight, halfUp, glm::vec4(q.uvMin, q.uvMax), q.color,
              q.fill, q.texture);
    }
    // The whole canvas sorts by its own position, so its widgets keep the order Collect gave them
    // and nothing else is drawn between them.
    ClosePiece(first, canvas->transform().position(), eye);
    ++stats_.worldCanvases;
    stats_.worldWidgets += counts.images + counts.texts;
  }

  const glm::quat view = camera.transform().rotation();
  // The camera's own right and up, halved, make every particle face the view; p.size is thus its
  // full width.
  const glm::vec3 right = view * glm::vec3(0.5f, 0.0f, 0.0f);
  const glm::vec3 up = view * glm::vec3(0.0f, 0.5f, 0.0f);
  GLuint particleTexture = 0;
  for (const ParticleSystem* ps : ParticleSystem::All()) {
    particles_.clear();
    ps->CollectParticles(particles_);
    if (particles_.empty()) continue;
    // Asked for only once there is a particle to draw, then used for all systems in this frame.
    if (particleTexture == 0) particleTexture = textures_->Particle();
    const auto first = static_cast<uint32_t>(quads_.size());
    for (const ParticleSystem::Particle& p : particles_) {
      AddQuad(p.position, right * p.size, up * p.size, {0, 0, 1, 1}, p.color, glm::vec4(0.0f), particleTexture);
    }
    stats_.particles += static_cast<int>(particles_.size());
    // A system sorts as one piece by its transform's position; its particles stay in the order
    // they were collected.
    ClosePiece(first, ps->transform().position(), eye);
  }

  // Far first; among equals in collection order (pieces are numbered by their first quad).
  std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.first < b.first;
  });
  // Laid out in drawing order, so neighbours with one picture make one draw call.
  orderedQuads_.clear();
  orderedTextures_.clear();
  for (Piece& piece : pieces_) {
    const auto at = static_cast<uint32_t>(orderedQuads_.size());
    orderedQuads_.insert(orderedQuads_.end(), quads_.begin() + piece.first, quads_.begin() + piece.first + piece.count);
    orderedTextures_.insert(orderedTextures_.end(), quadTextures_.begin() + piece.first,
                            quadTextures_.begin() + piece.first + piece.count);
    // From here on `first` counts in orderedQuads_, which is what DrawQuads reads. It could not be
    // changed earlier, since the sort and the copy above need the old index.
    piece.first = at;
  }
  if (!orderedQuads_.empty()) {
    const size_t bytes = orderedQuads_.size() * sizeof(Quad);
    Grow(quadBuffer_, bytes, quadCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), orderedQuads_.data());
  }
}

// Relies on the blending and depth state Render has set. It leaves the line program in use, so the
// next draw has to choose its own.
void SceneRenderer::DrawLines(const glm::mat4& viewProjection) {
  stats_.lineSegments = static_cast<int>(lineVertices_.size() / 2);
  if (lineVertices_.empty()) return;
  glUseProgram(lines_.id());
  glUniformMatrix4fv(linesViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  Grow(lineBuffer_, lineVertices_.size() * sizeof(LineVertex), lineCapacity_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)),
                  lineVertices_.data());
  glBindVertexArray(lineVao_);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
  ++stats_.drawCalls;
}

// See-through shape instances [begin, end), which may span several batches.
void SceneRenderer::DrawSeeThroughShapes(uint32_t begin, uint32_t end) {
  const auto& batches = shapes_.batches();
  for (size_t i = shapes_.firstSeeThroughBatch(); i < batches.size(); ++i) {
    const DrawList::Batch& b = batches[i];
    // The part of the batch inside the asked range. For [5, 12) over batches [0, 8) and [8, 20),
    // this draws 5 to 7 and then 8 to 11.
    const uint32_t from = std::max(begin, b.first), to = std::min(end, b.first + b.count);
    if (from >= to) continue;
    const GpuMesh& mesh = meshes_[b.mesh];
    glBindVertexArray(mesh.vao);
    BindInstances(from);
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(to - from));
    ++stats_.drawCalls;
  }
}

// Ordered quads [begin, end): one instanced call per run of one picture.
void SceneRenderer::DrawQuads(uint32_t begin, uint32_t end, const glm::mat4& viewProjection) {
  glUseProgram(quadProgram_.id());
  glUniformMatrix4fv(quadViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(quadTexture_, 1);  // unit 0 keeps the shadow map for the shapes between
  glActiveTexture(GL_TEXTURE1);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  // Pictures show from behind too. DrawSeeThrough switches culling on again when shapes follow.
  glDisable(GL_CULL_FACE);
  constexpr GLsizei stride = sizeof(Quad);
  for (uint32_t run = begin; run < end;) {
    // Extends the run while the texture stays the same: textures 3, 3, 7 give one call for two
    // quads and one for the third. Only neighbours are joined, as the far to near order must hold.
    uint32_t next = run + 1;
    while (next < end && orderedTextures_[next] == orderedTextures_[run]) ++next;
    // The inputs are pointed at the run's first quad, because the draw call numbers its instances
    // from 0.
    const size_t base = static_cast<size_t>(run) * sizeof(Quad);
    const auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, centre)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, halfRight)));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, halfUp)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, uv)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, color)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Quad, fill)));
    glBindTexture(GL_TEXTURE_2D, orderedTextures_[run]);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(next - run));
    ++stats_.drawCalls;
    run = next;
  }
  // Unit 0 still holds the shadow map, so lit shapes can be drawn next without binding it again.
  glActiveTexture(GL_TEXTURE0);
}

// The see-through shapes and the pieces of quads, merged far to near (a shape first when
// both are as far). Each stretch of one kind is drawn at once.
void SceneRenderer::DrawSeeThrough(const glm::mat4& viewProjection, const glm::vec3& eye) {
  const auto& batches = shapes_.batches();
  const auto& instances = shapes_.instances();
  // See-through batches close the list, so their instances are everything from here to the end.
  // Without any the range is empty and only pieces are drawn.
  const uint32_t shapesBegin =
      shapes_.firstSeeThroughBatch() < batches.size() ? batches[shapes_.firstSeeThroughBatch()].first
                                                      : static_cast<uint32_t>(instances.size());
  const auto shapesEnd = static_cast<uint32_t>(instances.size());
  seeThroughDistance_.clear();
  for (uint32_t i = shapesBegin; i < shapesEnd; ++i) {
    // Column 3 of the model matrix is the shape's position. Nothing here sorts the shapes: the
    // merge counts on their being in far to near order already.
    const glm::vec3 d = glm::vec3(instances[i].model[3]) - eye;
    seeThroughDistance_.push_back(glm::dot(d, d));
  }
  const auto shapeDistance = [&](uint32_t i) { return seeThroughDistance_[i - shapesBegin]; };
  uint32_t shape = shapesBegin;
  size_t piece = 0;
  bool shapeState = false;
  // Shapes at squared distances 90, 50, 10 and pieces at 70, 60, 5 come out as shape 90, pieces 70
  // and 60 together, shapes 50 and 10 together, then piece 5. Each turn advances one of the two
  // lists, so the loop ends.
  while (shape < shapesEnd || piece < pieces_.size()) {
    // Also covers a list that has run out: false with no pieces left, true with no shapes left.
    // The bounds are tested first, so neither distance is read past its end.
    const auto pieceFirst = [&](uint32_t s, size_t p) {
      return p < pieces_.size() && (s >= shapesEnd || pieces_[p].distance > shapeDistance(s));
    };
    if (!pieceFirst(shape, piece)) {
      uint32_t to = shape + 1;
      while (to < shapesEnd && !pieceFirst(to, piece)) ++to;
      // Lines and quads leave another program in use, and quads also turn culling off, so both are
      // set again at the start of a stretch of shapes. The lit program still has its uniforms from
      // the opaque pass.
      if (!shapeState) {
        glUseProgram(lit_.id());
        glEnable(GL_CULL_FACE);
        shapeState = true;
      }
      DrawSeeThroughShapes(shape, to);
      shape = to;
    } else {
      size_t to = piece + 1;
      while (to < pieces_.size() && pieceFirst(shape, to)) ++to;
      // The pieces lie end to end in drawing order, so the stretch from the first one's start to
      // the last one's end is one unbroken range.
      DrawQuads(pieces_[piece].first, pieces_[to - 1].first + pieces_[to - 1].count, viewProjection);
      shapeState = false;
      piece = to;
    }
  }
}

void SceneRenderer::Render(Engine* engine, int width, int height) {
  stats_ = Stats{};
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask; with writing off the old depths would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(kSky.x, kSky.y, kSky.z, kSky.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = Camera::main();
  // Without a camera the frame is plain sky, with all counts at 0.
  if (camera == nullptr) return;

  const glm::vec3 eye = camera->transform().position();
  const Light* sun = Light::sun();
  const bool lit = sun != nullptr && sun->isActiveAndEnabled();
  glm::vec3 lightDirection(0.0f, -1.0f, 0.0f);
  if (lit) {
    const glm::vec3 f = sun->transform().forward();
    // A forward vector of almost no length cannot be normalised, so the light then stays pointing
    // straight down.
    if (glm::dot(f, f) > 1e-12f) lightDirection = glm::normalize(f);
  }
  const glm::mat4 projection = camera->projectionMatrix();
  const glm::mat4 viewProjection = projection * camera->worldToCameraMatrix();
  glm::mat4 lightViewProjection(1.0f);
  float texelWorld = 0.0f;
  DrawList::Views views;
  views.camera = viewProjection;
  views.shadows = lit && sun->shadows;
  // Done before the list is built, because Build takes the light's view along with the camera's.
  if (views.shadows) {
    lightViewProjection = ShadowMatrix(*camera, lightDirection, texelWorld);
    views.shadowMap = lightViewProjection;
  }
  // Batches name the meshes they need, so the list must exist before missing meshes are uploaded,
  // and both meshes and instances must be on the GPU before the first draw.
  shapes_.Build(eye, &views);
  UploadNewMeshes();
  Upload();
  stats_.shapes = static_cast<int>(shapes_.instances().size());

  // With no casters the pass is skipped and the map keeps its old contents; uShadowOn at 0 then
  // stops the shader from reading them.
  const bool shadows = views.shadows && shapes_.casters() > 0;
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // planes and open shapes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more so on slopes, so that rounding does not
    // make a lit surface fail the comparison with its own depth. The normal offset in the lit
    // shader works to the same end.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // Ends before the see-through batches, so those cast no shadow.
    DrawBatches(0, shapes_.firstSeeThroughBatch(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(lit_.id());
  glUniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(litU_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glUniform3fv(litU_.lightDirection, 1, glm::value_ptr(lightDirection));
  const glm::vec3 lightColor = lit ? sun->color * sun->intensity : glm::vec3(1.0f);
  glUniform3fv(litU_.lightColor, 1, glm::value_ptr(lightColor));
  // Held to 0…1 so that the direct share, 1 - uAmbient, cannot turn negative. Without a sun it is
  // 1: the direct share is then 0, and white sky and ground make the shade exactly 1.
  glUniform1f(litU_.ambient, lit ? std::clamp(sun->ambient, 0.0f, 1.0f) : 1.0f);
  // Unlit, the shapes show their own colours flat.
  const glm::vec3 sky = lit ? sun->skyColor : glm::vec3(1.0f), ground = lit ? sun->groundColor : glm::vec3(1.0f);
  glUniform3fv(litU_.skyColor, 1, glm::value_ptr(sky));
  glUniform3fv(litU_.groundColor, 1, glm::value_ptr(ground));
  glUniform1f(litU_.rim, lit ? std::max(sun->rim, 0.0f) : 0.0f);
  glUniform3fv(litU_.eye, 1, glm::value_ptr(eye));
  glUniform1f(litU_.shadowOn, shadows ? 1.0f : 0.0f);
  const float texel = 1.0f / static_cast<float>(options_.shadowMapSize);
  glUniform2f(litU_.shadowTexel, texel, texel);
  // The offset is one and a half texels in world units, so it grows as the map gets coarser.
  // Without shadows texelWorld is still 0 and so is the offset.
  glUniform1f(litU_.normalOffset, 1.5f * texelWorld);
  glActiveTexture(GL_TEXTURE0);
  // Stays on unit 0 until the end of the frame, since the see-through shapes read it too.
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glUniform1i(litU_.shadowMap, 0);
  DrawBatches(0, shapes_.firstSeeThroughBatch(), false);

  CollectLines();
  CollectQuads(engine, *camera);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things still test against the opaque depths but write none of their own, so one of
  // them cannot block another drawn after it.
  glDepthMask(GL_FALSE);
  DrawLines(viewProjection);
  DrawSeeThrough(viewProjection, eye);
  // Puts culling, winding, depth writing and blending back, so that whatever draws next does not
  // inherit them. The depth mask matters most, as a later clear depends on it.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace clinic::sdl
