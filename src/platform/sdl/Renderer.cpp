/*
 * Owns the GL parts of the picture and runs them in a fixed order: the scene clears and fills the
 * framebuffer, the interface goes over it, and the text cache then learns that the frame is over.
 * Create builds the parts in the order they depend on each other and gives up if a required one
 * fails; a font that cannot be opened only leaves a warning. The static helpers work directly on
 * the current GL context and need no renderer.
 */
#include "platform/sdl/Renderer.h"

#include <cstring>

#include <epoxy/gl.h>

#include "platform/scene/Engine.h"
#include "platform/sdl/InterfaceRenderer.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Textures.h"

namespace clinic::sdl {

struct Renderer::Parts {
  // Shared by both views; made before them and gone after them.
  Textures textures;
  TextCache texts;
  SceneRenderer scene;
  InterfaceRenderer interface;
  std::string warning;
};

Renderer::Renderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defined here, where Parts is complete, because unique_ptr needs the full type to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const Options& options, std::string& error) {
  auto parts = std::make_unique<Parts>();
  if (!parts->textures.Init()) {
    error = "cannot make the built-in textures";
    return nullptr;
  }
  std::string why;
  if (!parts->texts.Open(options.fontFile, why)) parts->warning = why + " (labels are not drawn)";
  SceneRenderer::Options sceneOptions;
  sceneOptions.shadowMapSize = options.shadowMapSize;
  // Sizes of 0 and below ask for the automatic choice. glGetString may return null, which is
  // passed on as an empty name and so gives the GPU size.
  if (sceneOptions.shadowMapSize <= 0) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    sceneOptions.shadowMapSize = ShadowMapSizeFor(name ? name : "");
  }
  if (!parts->scene.Init(sceneOptions, parts->texts, parts->textures, error)) return nullptr;
  if (!parts->interface.Init(parts->texts, parts->textures, error)) return nullptr;
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<Renderer>(new Renderer(std::move(parts)));
}

// Looks for the names anywhere in the string, with upper and lower case distinct; an unknown or
// empty string counts as a GPU.
int Renderer::ShadowMapSizeFor(std::string_view glRenderer) {
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (glRenderer.find(software) != std::string_view::npos) return 1024;
  }
  return 2048;
}

int Renderer::shadowMapSize() const { return parts_->scene.shadowMapSize(); }

void Renderer::Render(Engine& engine, int width, int height) {
  parts_->scene.Render(&engine, width, height);
  parts_->interface.Render(engine, width, height);
  // Comes after both views, since they share the cache.
  parts_->texts.EndFrame();
}

Renderer::Stats Renderer::stats() const {
  const SceneRenderer::Stats& s = parts_->scene.stats();
  const InterfaceRenderer::Stats& i = parts_->interface.stats();
  Stats out;
  out.shapes = s.shapes;
  out.shadowCasters = s.shadowCasters;
  out.lineSegments = s.lineSegments;
  out.particles = s.particles;
  out.sprites = s.sprites;
  out.worldCanvases = s.worldCanvases;
  out.worldWidgets = s.worldWidgets;
  out.canvases = i.canvases;
  out.images = i.images;
  out.texts = i.texts;
  out.drawCalls = s.drawCalls + i.drawCalls;
  out.textRenders = parts_->texts.renders();
  out.imageUploads = parts_->textures.uploads();
  return out;
}

void Renderer::Finish() { glFinish(); }

int Renderer::TakeGlErrors() {
  // The cap of 100 ends the loop even if glGetError keeps reporting an error, as it can without a
  // usable context.
  int errors = 0;
  while (glGetError() != GL_NO_ERROR && errors < 100) ++errors;
  return errors;
}

const std::string& Renderer::warning() const { return parts_->warning; }

void Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  if (rgba.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads bottom up.
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside inwards: of 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays. The return on an empty picture keeps height - 1 from wrapping round at height 0.
  for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), &rgba[top * row], row);
    std::memcpy(&rgba[top * row], &rgba[bottom * row], row);
    std::memcpy(&rgba[bottom * row], swap.data(), row);
  }
  // Blended drawing can leave alpha below full in the framebuffer, which would make a saved
  // picture see-through.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace clinic::sdl
