/*
 * Walks one canvas's node tree and turns its images and labels into a flat list of textured quads.
 * Collect stores the inverse of the canvas's rotation in fromCanvas_ and starts Visit at the
 * canvas's node; Visit appends a node's own quads and then recurses into its children, so list
 * order is painting order. Straight fills are cut here on the CPU, while radial ones travel in
 * Quad::fill to FillShows in the fragment shader. The list and the counters are added to, not
 * cleared, so several canvases can share them.
 */
#include "platform/sdl/CanvasWidgets.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/interface/Text.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Textures.h"

namespace clinic::sdl {

// FillShows measures the angle from the edge where the fill starts to the pixel, seen from the
// pivot, and keeps the pixel while that angle is within amount × sweep. For Radial90, origin 0,
// clockwise, the start edge is (0, 1) from the corner (0, 0); at amount 0.5 the pixel (0.2, 0.8)
// lies 14° along and shows, as the limit is 45°. Rounding can put a pixel on the start edge just
// before it, which wraps to almost a full turn; the last correction brings that back near 0 so the
// edge has no gaps.
const char* const CanvasWidgets::kFragmentShader = R"(
bool FillShows(vec2 at, vec4 fill) {
  if (fill.x < 0.5) return true;
  int method = int(fill.x + 0.5);
  int origin = int(fill.z + 0.5);
  vec2 pivot;
  vec2 inward;
  float sweep;
  if (method == 1) {
    pivot = origin == 0 ? vec2(0.0, 0.0) : origin == 1 ? vec2(0.0, 1.0) : origin == 2 ? vec2(1.0, 1.0) : vec2(1.0, 0.0);
    inward = vec2(0.5) - pivot;
    sweep = 1.5707963;
  } else {
    inward = origin == 0 ? vec2(0.0, 1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, -1.0) : vec2(-1.0, 0.0);
    pivot = method == 2 ? vec2(0.5) - 0.5 * inward : vec2(0.5);
    sweep = method == 2 ? 3.1415927 : 6.2831853;
  }
  bool clockwise = fill.w > 0.5;
  float turn = clockwise ? 0.5 * sweep : -0.5 * sweep;
  vec2 start = vec2(inward.x * cos(turn) - inward.y * sin(turn), inward.x * sin(turn) + inward.y * cos(turn));
  vec2 d = at - pivot;
  float c = start.x * d.y - start.y * d.x;
  float s = dot(start, d);
  float angle = (c == 0.0 && s == 0.0) ? 0.0 : atan(c, s);
  if (clockwise) angle = -angle;
  if (angle < 0.0) angle += 6.2831853;
  if (angle > 0.5 * (sweep + 6.2831853)) angle -= 6.2831853;
  return angle <= fill.y * sweep + 1e-5;
}

uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vAt;
in vec4 vFill;
out vec4 fragColor;
void main() {
  if (!FillShows(vAt, vFill)) discard;
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Rounds to the nearest multiple of the step: 51 gives 52, 101 gives 100, 130 gives 128. Zero,
// negative and NaN sizes give 0, and the cap at 4096 keeps the conversion to int in range.
int CanvasWidgets::TextSizeStep(float pixels) {
  if (!(pixels > 0.0f)) return 0;
  const int whole = static_cast<int>(std::lround(std::min(pixels, 4096.0f)));
  const int step = whole <= 32 ? 1 : whole <= 64 ? 2 : whole <= 128 ? 4 : 8;
  return std::max(1, (whole + step / 2) / step * step);
}

// The conjugate of a unit quaternion is its inverse. It must be set before Visit runs, because
// Visit reads it for every image it draws.
void CanvasWidgets::Collect(const Canvas& canvas, bool snapText, std::vector<Quad>& out, Counts& counts) {
  fromCanvas_ = glm::conjugate(canvas.transform().rotation());
  Visit(canvas.gameObject(), true, snapText, out, counts);
}

// Handles one node and its branch. canvasRoot is true for the collected canvas's own node, whose
// Canvas component would otherwise end the walk at once.
void CanvasWidgets::Visit(const GameObject& node, bool canvasRoot, bool snapText, std::vector<Quad>& out,
                          Counts& counts) {
  if (!node.activeInHierarchy()) return;
  // A separate pass over the components before any drawing: a Canvas or CanvasGroup may come after
  // an Image in the list and must still stop the whole branch.
  for (const auto& c : node.components()) {
    const Component* component = c.get();
    if (!canvasRoot && dynamic_cast<const Canvas*>(component)) return;  // drawn as a canvas of its own
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
      if (group->enabled() && !(group->alpha > 0.0f)) return;  // the whole branch is invisible
    }
  }
  for (const auto& c : node.components()) {
    const Component* component = c.get();
    if (const auto* image = dynamic_cast<const Image*>(component)) {
      if (!image->isActiveAndEnabled()) continue;
      const RectTransform* rt = image->rectTransform();
      if (rt == nullptr) continue;
      glm::vec4 color = image->displayColor();
      const Sprite* sprite = image->sprite.get();
      if (sprite != nullptr) color *= sprite->color;
      if (!(color.w > 0.0f)) continue;
      const RectTransform::Rect full = rt->screenRect();
      Quad q{full.min, full.max, {0.0f, 0.0f}, {1.0f, 1.0f}, color, glm::vec4(0.0f),
             sprite != nullptr ? textures_.Image(sprite->image) : textures_.white()};
      // A straight fill shrinks the rectangle and its texture range by the same share, so the
      // picture is cut and not squeezed. Spanning x 100 to 300 at fill 0.25, from the left it
      // becomes 100 to 150 with u 0 to 0.25, from the right 250 to 300 with u 0.75 to 1.
      if (image->type == Image::Type::Filled) {
        const float fill = image->fillAmount();
        if (!(fill > 0.0f)) continue;
        const Image::FillMethod method = image->fillMethod;
        if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
          const int axis = method == Image::FillMethod::Vertical ? 1 : 0;
          const float length = (full.max[axis] - full.min[axis]) * fill;
          const bool fromFar = image->fillOrigin % 2 == 1;  // from the right, or the top
          // Texture v runs downwards: the bottom of the rectangle is uvMax.y.
          if (fromFar) {
            q.min[axis] = full.max[axis] - length;
            if (axis == 0) {
              q.uvMin.x = 1.0f - fill;
            } else {
              q.uvMax.y = fill;
            }
          } else {
            q.max[axis] = full.min[axis] + length;
            if (axis == 0) {
              q.uvMax.x = fill;
            } else {
              q.uvMin.y = 1.0f - fill;
            }
          }
        } else if (fill < 1.0f) {
          // These codes are the ones FillShows tests. A radial fill of 1 or more skips this branch
          // and keeps code 0, which draws the whole rectangle.
          const float code = method == Image::FillMethod::Radial90 ? 1.0f : method == Image::FillMethod::Radial180 ? 2.0f : 3.0f;
          // The double remainder brings a negative origin into 0 to 3 as well: -1 becomes 3.
          const int origin = ((image->fillOrigin % 4) + 4) % 4;
          q.fill = glm::vec4(code, fill, static_cast<float>(origin), image->fillClockwise ? 1.0f : 0.0f);
        }
      }
      if (q.max.x <= q.min.x || q.max.y <= q.min.y) continue;
      // The turn within the canvas: however the canvas's own node is turned (a label on a
      // walking figure), only the widget's turn against it counts.
      const glm::vec3 across = fromCanvas_ * (image->transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f));
      // The widget's x axis is taken to world space and back into the canvas's space, and its
      // angle is read in the x-y plane. Angles up to 0.00001 radians are treated as rounding
      // noise, so unturned widgets keep turn 0.
      const float turn = std::atan2(across.y, across.x);
      if (std::abs(turn) > 1e-5f) {
        q.turn = turn;
        q.pivot = rt->LocalToScreenPoint({0.0f, 0.0f});
      }
      out.push_back(q);
      ++counts.images;
    } else if (const auto* text = dynamic_cast<const Text*>(component)) {
      if (!text->isActiveAndEnabled() || text->text.empty()) continue;
      const RectTransform* rt = text->rectTransform();
      if (rt == nullptr) continue;
      const glm::vec4 color = text->displayColor();
      if (!(color.w > 0.0f)) continue;
      // Layout units per local unit, measured along the label's y axis. With unit 1.5 a font size
      // of 20 is drawn 30 high.
      const float unit = std::abs(rt->LocalToScreenPoint({0.0f, 1.0f}).y - rt->LocalToScreenPoint({0.0f, 0.0f}).y);
      const float pixels = static_cast<float>(text->fontSize) * unit;
      const int setAt = TextSizeStep(pixels);
      // A label that rounds to less than 2 pixels is not drawn, so no picture is requested for it.
      if (setAt < 2) continue;
      // The alignment values run row by row, three to a row: 5 is column 2, row 1, which is right
      // and middle. Reordering that enum would break both lines.
      const int column = static_cast<int>(text->alignment) % 3;  // left, centre, right
      const int row = static_cast<int>(text->alignment) / 3;     // upper, middle, lower
      const auto align = static_cast<TextCache::Align>(column);
      // Scales the picture from its stepped size back to the wanted one: 51 wanted, set at 52,
      // gives k of about 0.98. The label then grows smoothly although its picture changes in
      // steps.
      const float k = pixels / static_cast<float>(setAt);
      const RectTransform::Rect r = rt->screenRect();
      // The wrap width in the picture's own pixels; the cache keys on it, so it is rounded.
      const int wrapAt = text->wrap ? std::max(1, static_cast<int>(std::floor(r.size().x / k))) : 0;
      const TextCache::Picture* picture = texts_.Get(text->text, setAt, align, wrapAt);
      if (picture == nullptr) continue;
      const glm::vec2 size(static_cast<float>(picture->width) * k, static_cast<float>(picture->height) * k);
      glm::vec2 at;
      at.x = column == 0 ? r.min.x : column == 1 ? r.center().x - 0.5f * size.x : r.max.x - size.x;
      // Layout y runs upwards, so an upper label has its top edge on r.max.y. The snapping below
      // comes before the rim is placed, so rim and text move together.
      at.y = row == 0 ? r.max.y - size.y : row == 1 ? r.center().y - 0.5f * size.y : r.min.y;
      if (snapText && std::abs(k - 1.0f) < 1e-3f) at = glm::floor(at + 0.5f);  // crisp at its natural size
      const glm::vec4 rim = text->displayOutlineColor();
      const float width = text->outlineWidth * unit;
      if (width > 0.0f && rim.w > 0.0f) {
        // The rim: the same picture in the outline colour, pushed out in eight directions.
        constexpr float kDiagonal = 0.70710678f;
        // The diagonal entries have length 1 like the straight ones, so the rim is equally wide in
        // each direction.
        const glm::vec2 directions[] = {{1, 0},  {-1, 0}, {0, 1},  {0, -1}, {kDiagonal, kDiagonal},
                                        {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
        for (const glm::vec2 d : directions) {
          const glm::vec2 shifted = at + d * width;
          out.push_back(Quad{shifted, shifted + size, {0.0f, 0.0f}, {1.0f, 1.0f}, rim, glm::vec4(0.0f), picture->texture});
        }
      }
      // Appended after its rim so that it covers it. The label counts once in texts, even when it
      // took nine quads.
      out.push_back(Quad{at, at + size, {0.0f, 0.0f}, {1.0f, 1.0f}, color, glm::vec4(0.0f), picture->texture});
      ++counts.texts;
    }
  }
  for (const Transform* child : node.transform().children()) Visit(child->gameObject(), false, snapText, out, counts);
}

}  // namespace clinic::sdl
