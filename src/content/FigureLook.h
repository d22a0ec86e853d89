#pragma once

#include <optional>

#include <glm/vec4.hpp>

namespace clinic::content {

// How a figure is dressed: the colours of its parts and the extras it wears. Every kind of
// character has one (Tuning.h, kFigureLooks); a new kind of worker gets its look by adding one.
struct FigureLook {
  glm::vec4 top{1.0f};                     // shirt or scrubs top: the torso and the sleeves
  glm::vec4 trousers{1.0f};                // the legs
  glm::vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};  // head and hands
  std::optional<glm::vec4> hair{};       // a cap of hair over the crown and the back of the head
  std::optional<glm::vec4> cap{};        // a flat cap on the crown (scrubs cap, nurse's cap)
  std::optional<glm::vec4> capMark{};    // a small mark on the cap's front (the nurse's cross)
  std::optional<glm::vec4> coat{};       // an open coat over the top, with a stethoscope
  std::optional<glm::vec4> badge{};      // a name badge on the chest
  std::optional<glm::vec4> tears{};      // rips in the clothes showing this colour
};

}  // namespace clinic::content
