/*
 * Draws the enabled screen-space canvases as textured triangles over whatever the framebuffer
 * already holds. Init must succeed before Render, since it makes the shader, the widget collector
 * and the vertex layout. Each frame Render sorts the canvases and has CanvasWidgets turn them into
 * quads; Emit expands those into vertices and groups them into runs of one texture. The vertex
 * list is then uploaded in one go and each run drawn with its own call, so list order is painting
 * order.
 */
#include "platform/sdl/InterfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/scene/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Textures.h"

namespace clinic::sdl {
namespace {

// Positions arrive in pixels from the bottom left corner. Dividing by uScreen and stretching 0…1
// to -1…1 gives clip space: x = 600 on a screen 800 wide becomes 0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aAt;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vAt;
out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vAt = aAt;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

// The GL context must still be current here. GL ignores the name 0, so an object that Init never
// reached needs no test.
InterfaceRenderer::~InterfaceRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

bool InterfaceRenderer::Init(TextCache& texts, Textures& textures, std::string& error) {
  if (!program_.Build("interface", kVertex, CanvasWidgets::kFragmentShader, error)) return false;
  widgets_.emplace(texts, textures);
  screenUniform_ = program_.Uniform("uScreen");
  textureUniform_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // glVertexAttribPointer stores the buffer bound at the time of the call in the vertex array, so
  // buffer_ has to stay bound until the last attribute is set. The indices match the locations in
  // kVertex.
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 2, offsetof(Vertex, at));
  attribute(4, 4, offsetof(Vertex, fill));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    error = "GL error while setting up the interface";
    return false;
  }
  return true;
}

void InterfaceRenderer::Emit(const CanvasWidgets::Quad& q) {
  // Only the previous quad's texture is compared. Textures A, A, B, A therefore give three runs;
  // joining the last A to the first would paint it below B.
  if (runs_.empty() || runs_.back().texture != q.texture) {
    runs_.push_back(Run{q.texture, static_cast<GLsizei>(vertices_.size()), 0});
  }
  // Two triangles; the texture's row 0 is the top of the quad. A turned quad turns about
  // its pivot.
  const float c = std::cos(q.turn), s = std::sin(q.turn);
  // Turns counterclockwise by q.turn radians: about a pivot at (0, 0), a quarter turn takes (1, 0)
  // to (0, 1). Unturned corners skip the arithmetic and keep their exact coordinates.
  const auto place = [&](float x, float y) {
    if (q.turn == 0.0f) return glm::vec2(x, y);
    const glm::vec2 d = glm::vec2(x, y) - q.pivot;
    return q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  };
  // The 0 and 1 pairs give each corner's place in the unturned rectangle, so a fill turns along
  // with its quad.
  const Vertex bl{place(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, q.color, {0, 0}, q.fill};
  const Vertex br{place(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, q.color, {1, 0}, q.fill};
  const Vertex tr{place(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, q.color, {1, 1}, q.fill};
  const Vertex tl{place(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, q.color, {0, 1}, q.fill};
  vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
  runs_.back().count += 6;
}

void InterfaceRenderer::Render(Engine& engine, int width, int height) {
  stats_ = Stats{};
  vertices_.clear();
  runs_.clear();
  order_.clear();
  quads_.clear();
  if (const EventSystem* events = engine.FindSubsystem<EventSystem>()) {
    const auto& enabled = events->canvases();
    for (size_t i = 0; i < enabled.size(); ++i) {
      Canvas* canvas = enabled[i].get();
      if (canvas != nullptr && canvas->isActiveAndEnabled() && !canvas->worldSpace()) {
        order_.push_back(Ordered{canvas->sortingOrder, i, canvas});
      }
    }
  }
  // Lowest sortingOrder first; among equals the one enabled first.
  std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
    // std::sort may reorder equal elements, so the enable index has to settle ties. It was taken
    // before filtering and so is different for each entry.
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.enabled < b.enabled;
  });
  CanvasWidgets::Counts counts;
  for (const Ordered& entry : order_) {
    const GameObject& root = entry.canvas->gameObject();
    // Leaves out a canvas whose parent's group alpha is not above 0, before any of its widgets are
    // laid out.
    if (const Transform* above = root.transform().parent(); above && !(CanvasGroup::AlphaOf(above->gameObject()) > 0.0f)) {
      continue;
    }
    widgets_->Collect(*entry.canvas, true, quads_, counts);
    ++stats_.canvases;
  }
  stats_.images = counts.images;
  stats_.texts = counts.texts;
  for (const CanvasWidgets::Quad& q : quads_) Emit(q);
  // With nothing to draw, GL state stays untouched and the draw call count stays 0.
  if (vertices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Fresh storage each frame spares the driver waiting for draws that still read the old one. Its
  // size at least doubles when it grows: from 1000 bytes, a need of 1200 gives 2000.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque background stays opaque: 0.5 over 1.0 gives 0.5 +
  // 1.0 × 0.5 = 1.0, where the colour factors would leave 0.75.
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
