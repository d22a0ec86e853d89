#include "platform/sdl/InterfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace clinic::sdl {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

int InterfaceRenderer::TextSizeStep(float pixels) {
  if (!(pixels > 0.0f)) return 0;
  const int whole = static_cast<int>(std::lround(std::min(pixels, 4096.0f)));
  const int step = whole <= 32 ? 1 : whole <= 64 ? 2 : whole <= 128 ? 4 : 8;
  return std::max(1, (whole + step / 2) / step * step);
}

InterfaceRenderer::~InterfaceRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteTextures(1, &white_);
}

bool InterfaceRenderer::Init(const std::string& fontFile, std::string& error, std::string& warning) {
  if (!program_.Build("interface", kVertex, kFragment, error)) return false;
  screenUniform_ = program_.Uniform("uScreen");
  textureUniform_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);

  std::string why;
  if (!texts_.Open(fontFile, why)) warning = why + " (labels are not drawn)";
  if (glGetError() != GL_NO_ERROR) {
    error = "GL error while setting up the interface";
    return false;
  }
  return true;
}

void InterfaceRenderer::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                             GLuint texture) {
  if (runs_.empty() || runs_.back().texture != texture) {
    runs_.push_back(Run{texture, static_cast<GLsizei>(vertices_.size()), 0});
  }
  // Two triangles; the texture's row 0 is the top of the quad.
  const Vertex bl{{min.x, min.y}, {uvMin.x, uvMax.y}, color};
  const Vertex br{{max.x, min.y}, {uvMax.x, uvMax.y}, color};
  const Vertex tr{{max.x, max.y}, {uvMax.x, uvMin.y}, color};
  const Vertex tl{{min.x, max.y}, {uvMin.x, uvMin.y}, color};
  vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
  runs_.back().count += 6;
}

void InterfaceRenderer::Visit(const GameObject& node, bool canvasRoot) {
  if (!node.activeInHierarchy()) return;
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
      if (const Sprite* sprite = image->sprite.get()) color *= sprite->color;
      if (!(color.w > 0.0f)) continue;
      RectTransform::Rect r = rt->screenRect();
      if (image->type == Image::Type::Filled) {
        const float fill = image->fillAmount();
        if (!(fill > 0.0f)) continue;
        const bool vertical = image->fillMethod == Image::FillMethod::Vertical;
        const int axis = vertical ? 1 : 0;
        const float length = (r.max[axis] - r.min[axis]) * fill;
        const bool straight = vertical || image->fillMethod == Image::FillMethod::Horizontal;
        const bool fromFar = straight && image->fillOrigin == 1;  // from the right, or the top
        if (fromFar) {
          r.min[axis] = r.max[axis] - length;
        } else {
          r.max[axis] = r.min[axis] + length;
        }
      }
      if (r.max.x <= r.min.x || r.max.y <= r.min.y) continue;
      Quad(r.min, r.max, {0, 0}, {1, 1}, color, white_);
      ++stats_.images;
    } else if (const auto* text = dynamic_cast<const Text*>(component)) {
      if (!text->isActiveAndEnabled() || text->text.empty()) continue;
      const RectTransform* rt = text->rectTransform();
      if (rt == nullptr) continue;
      const glm::vec4 color = text->displayColor();
      if (!(color.w > 0.0f)) continue;
      const float unit = std::abs(rt->LocalToScreenPoint({0.0f, 1.0f}).y - rt->LocalToScreenPoint({0.0f, 0.0f}).y);
      const float pixels = static_cast<float>(text->fontSize) * unit;
      const int setAt = TextSizeStep(pixels);
      if (setAt < 2) continue;
      const int column = static_cast<int>(text->alignment) % 3;  // left, centre, right
      const int row = static_cast<int>(text->alignment) / 3;     // upper, middle, lower
      const auto align = static_cast<TextCache::Align>(column);
      const TextCache::Picture* picture = texts_.Get(text->text, setAt, align);
      if (picture == nullptr) continue;
      const float k = pixels / static_cast<float>(setAt);
      const glm::vec2 size(static_cast<float>(picture->width) * k, static_cast<float>(picture->height) * k);
      const RectTransform::Rect r = rt->screenRect();
      glm::vec2 at;
      at.x = column == 0 ? r.min.x : column == 1 ? r.center().x - 0.5f * size.x : r.max.x - size.x;
      at.y = row == 0 ? r.max.y - size.y : row == 1 ? r.center().y - 0.5f * size.y : r.min.y;
      if (std::abs(k - 1.0f) < 1e-3f) at = glm::floor(at + 0.5f);  // crisp at its natural size
      Quad(at, at + size, {0, 0}, {1, 1}, color, picture->texture);
      ++stats_.texts;
    }
  }
  for (const Transform* child : node.transform().children()) Visit(child->gameObject(), false);
}

void InterfaceRenderer::Render(Engine& engine, int width, int height) {
  stats_ = Stats{};
  vertices_.clear();
  runs_.clear();
  order_.clear();
  if (const EventSystem* events = engine.FindSubsystem<EventSystem>()) {
    const auto& enabled = events->canvases();
    for (size_t i = 0; i < enabled.size(); ++i) {
      Canvas* canvas = enabled[i].get();
      if (canvas != nullptr && canvas->isActiveAndEnabled()) order_.push_back(Ordered{canvas->sortingOrder, i, canvas});
    }
  }
  // Lowest sortingOrder first; among equals the one enabled first.
  std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.enabled < b.enabled;
  });
  for (const Ordered& entry : order_) {
    const GameObject& root = entry.canvas->gameObject();
    if (const Transform* above = root.transform().parent(); above && !(CanvasGroup::AlphaOf(above->gameObject()) > 0.0f)) {
      continue;
    }
    Visit(root, true);
    ++stats_.canvases;
  }
  texts_.EndFrame();
  if (vertices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(textureUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

}  // namespace clinic::sdl
