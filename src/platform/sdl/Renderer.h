#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clinic {
class Engine;
}

namespace clinic::sdl {

// Draws the running game into the current GL context: the 3-D view (SceneRenderer), then
// the interface over it (InterfaceRenderer). Made once the window's context exists; it
// reads the engine's state each frame and changes none of it.
class Renderer {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Options {
    std::string fontFile = kDefaultFont;
    // Texels on a side; 0: what fits the renderer (ShadowMapSizeFor).
    int shadowMapSize = 0;
  };
  // The shadow map that fits a GL renderer, by its GL_RENDERER string: 1024 on a software
  // renderer (Mesa's llvmpipe, softpipe, SwiftShader), whose threads fill every texel;
  // 2048 on a GPU.
  static int ShadowMapSizeFor(std::string_view glRenderer);
  // The size the renderer picked (after Create).
  int shadowMapSize() const;
  // What the last frame drew.
  struct Stats {
    int shapes = 0;
    int shadowCasters = 0;
    int lineSegments = 0;
    int particles = 0;
    int sprites = 0;        // SpriteRenderers drawn
    int worldCanvases = 0;  // world-space canvases drawn in the view
    int worldWidgets = 0;   // their images and texts
    int canvases = 0;       // screen canvases
    int images = 0;
    int texts = 0;
    int drawCalls = 0;
    uint64_t textRenders = 0;   // labels set by SDL_ttf since the start
    uint64_t imageUploads = 0;  // library images sent to the GPU since the start
  };

  // Needs the GL context current; nullptr with a reason when the shaders cannot be built.
  static std::unique_ptr<Renderer> Create(const Options& options, std::string& error);
  ~Renderer();

  // Draws one frame of `engine` into the bound framebuffer, `width` × `height` pixels.
  void Render(Engine& engine, int width, int height);
  Stats stats() const;
  // A problem that does not stop drawing (a missing font), or empty.
  const std::string& warning() const;

  // The bound framebuffer's (0, 0, width, height) as RGBA, rows top to bottom, opaque.
  static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  // Waits until everything drawn so far is on the framebuffer (benchmarks).
  static void Finish();
  // Takes the GL errors raised since the last call and returns how many there were (tests;
  // the frame loop never asks, as asking can stall a GPU).
  static int TakeGlErrors();

 private:
  struct Parts;
  explicit Renderer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace clinic::sdl
