#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace clinic {
class Canvas;
class GameObject;
}  // namespace clinic

namespace clinic::sdl {

class TextCache;
class Textures;

// The pictures of one canvas's widgets, worked out the same way for the screen and for
// world-space panels: one quad per drawn Image or Text, in drawing order (hierarchy order:
// children over their parent, later siblings over earlier ones), in the canvas's layout
// units (screen pixels for a screen canvas, canvas units for a world-space one).
//
// - Image: its rectangle, the sprite's library picture (white when it has none or the
//   image is unknown: a flat rectangle), colour × sprite tint, canvas groups' alpha
//   applied. A straight fill cuts the rectangle and its picture; a radial one is passed on
//   in `fill` for the fragment shader (see kFragmentShader). An image whose Transform is
//   turned about z against its canvas's node (the turn of its x axis in the canvas's x-y
//   plane, anticlockwise) is drawn turned by that much about its pivot (arrows, pointers).
// - Text: DejaVu Sans at `fontSize` layout units, aligned in its rectangle, not clipped.
//   Sizes are rounded to a few steps (TextSizeStep) so a scaling label does not set its
//   text every frame. An outlined text is nine quads of one picture: eight in the outline
//   colour shifted by its width, then the text itself. A wrapping text is broken to its
//   rectangle's width.
class CanvasWidgets {
 public:
  struct Quad {
    glm::vec2 min, max;      // layout units
    glm::vec2 uvMin, uvMax;  // uvMin at the top-left texel (the texture's row 0 is the top)
    glm::vec4 color;
    glm::vec4 fill;  // x: 0 none, 1 Radial90, 2 Radial180, 3 Radial360; y amount; z origin; w clockwise
    GLuint texture;
    glm::vec2 pivot{0.0f};  // layout units: the point the quad is turned about
    float turn = 0.0f;      // radians, anticlockwise on the screen
  };
  struct Counts {
    int images = 0;
    int texts = 0;
  };

  // The fragment shader of every program that draws widgets (on the screen and in the
  // world): the texture tinted by the colour, cut by `bool FillShows(vec2 at, vec4 fill)`
  // (`at` in fractions of the widget's rectangle, the same test as Image::FillShows). It
  // reads vUv, vColor, vAt and vFill.
  static const char* const kFragmentShader;

  CanvasWidgets(TextCache& texts, Textures& textures) : texts_(texts), textures_(textures) {}

  // Appends the quads of `canvas`; `snapText` puts labels drawn at their natural size on
  // whole units (crisp on the screen).
  void Collect(const Canvas& canvas, bool snapText, std::vector<Quad>& out, Counts& counts);

  // The pixel size a label is set at for `pixels` on the screen: whole pixels up to 32,
  // then steps of 2, 4 and 8 pixels.
  static int TextSizeStep(float pixels);

 private:
  void Visit(const GameObject& node, bool canvasRoot, bool snapText, std::vector<Quad>& out, Counts& counts);

  TextCache& texts_;
  Textures& textures_;
  glm::quat fromCanvas_ = glm::identity<glm::quat>();  // undoes the collected canvas's turn
};

}  // namespace clinic::sdl
