#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/GlProgram.h"
#include "platform/sdl/TextCache.h"

namespace clinic {
class Canvas;
class Engine;
class GameObject;
}  // namespace clinic

namespace clinic::sdl {

// The interface over the 3-D view: every enabled canvas (lowest sortingOrder first, the
// later enabled on top among equals), and inside each its images and texts in hierarchy
// order (children over their parent, later siblings over earlier ones), each at its
// RectTransform's screen rectangle, with its display colour (canvas groups' alpha applied).
//
// - Image: a flat rectangle of `color` (times the sprite's tint; the sprite's picture is
//   not drawn yet). A Filled image shows `fillAmount` of its width from the left (from the
//   right with fillOrigin 1), or of its height for Vertical (from the bottom, or the top
//   with fillOrigin 1); the radial methods are shown as Horizontal.
// - Text: DejaVu Sans at `fontSize` canvas units, aligned in its rectangle, not clipped.
//   Sizes are rounded to a few steps so a scaling label does not set its text every frame.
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

  // Needs the GL context current. A font that cannot be read is no failure: texts are then
  // not drawn, and `warning` says why.
  bool Init(const std::string& fontFile, std::string& error, std::string& warning);
  // Draws over the bound framebuffer, (0, 0, width, height) being the screen in pixels.
  void Render(Engine& engine, int width, int height);
  const Stats& stats() const { return stats_; }
  const TextCache& texts() const { return texts_; }

  // The pixel size a label is set at for `pixels` on the screen: whole pixels up to 32,
  // then steps of 2, 4 and 8 pixels.
  static int TextSizeStep(float pixels);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct Run {
    GLuint texture;
    GLsizei first, count;
  };
  void Visit(const GameObject& node, bool canvasRoot);
  void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, GLuint texture);

  Stats stats_;
  GlProgram program_;
  GLint screenUniform_ = -1, textureUniform_ = -1;
  GLuint vao_ = 0, buffer_ = 0, white_ = 0;
  size_t capacity_ = 0;
  TextCache texts_;

  // Reused every frame.
  struct Ordered {
    int sortingOrder;
    size_t enabled;  // place in the enable order
    Canvas* canvas;
  };
  std::vector<Ordered> order_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace clinic::sdl
