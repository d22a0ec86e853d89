#pragma once

#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/CanvasWidgets.h"
#include "platform/sdl/GlProgram.h"

namespace clinic {
class Canvas;
class Engine;
}  // namespace clinic

namespace clinic::sdl {

class TextCache;
class Textures;

// The interface over the 3-D view: every enabled screen canvas (lowest sortingOrder first,
// the later enabled on top among equals), and inside each its images and texts as
// CanvasWidgets lays them out, each at its RectTransform's screen rectangle. Images show
// their sprite's picture tinted (flat without one), cut by their fill. World-space canvases
// are not drawn here (SceneRenderer draws them in the view). Consecutive widgets with one
// picture share a draw call.
class InterfaceRenderer {
 public:
  struct Stats {
    int canvases = 0;
    int images = 0;
    int texts = 0;
    int drawCalls = 0;
  };

  InterfaceRenderer() = default;
  InterfaceRenderer(const InterfaceRenderer&) = delete;
  InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;
  ~InterfaceRenderer();

  // Needs the GL context current; the text cache and textures are shared with the 3-D view
  // and must outlive this.
  bool Init(TextCache& texts, Textures& textures, std::string& error);
  // Draws over the bound framebuffer, (0, 0, width, height) being the screen in pixels.
  void Render(Engine& engine, int width, int height);
  const Stats& stats() const { return stats_; }

  static int TextSizeStep(float pixels) { return CanvasWidgets::TextSizeStep(pixels); }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 at;  // place in the widget's rectangle, for radial fills
    glm::vec4 fill;
  };
  struct Run {
    GLuint texture;
    GLsizei first, count;
  };
  void Emit(const CanvasWidgets::Quad& q);

  Stats stats_;
  GlProgram program_;
  GLint screenUniform_ = -1, textureUniform_ = -1;
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::optional<CanvasWidgets> widgets_;

  // Reused every frame.
  struct Ordered {
    int sortingOrder;
    size_t enabled;  // place in the enable order
    Canvas* canvas;
  };
  std::vector<Ordered> order_;
  std::vector<CanvasWidgets::Quad> quads_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace clinic::sdl
