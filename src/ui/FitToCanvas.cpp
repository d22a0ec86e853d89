#include "ui/FitToCanvas.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void FitToCanvas::Fit() {
  const RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = Canvas::Of(gameObject());
  if (!rect || !canvas) return;
  const glm::vec2 size = rect->rect().size();
  // Anchored at the canvas's centre: an offset from it takes room on both sides.
  const glm::vec2 room = canvas->size() - 2.0f * (glm::vec2(margin) + glm::abs(rect->anchoredPosition));
  float scale = 1.0f;
  for (int i = 0; i < 2; ++i) {
    if (size[i] > 0.0f) scale = std::min(scale, std::max(room[i], 0.0f) / size[i]);
  }
  scale = std::max(scale, 0.01f);  // a screen too small for anything still shows something
  if (scale == applied_) return;
  applied_ = scale;
  transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace clinic
