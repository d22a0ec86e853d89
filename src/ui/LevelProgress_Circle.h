#pragma once

#include <glm/vec4.hpp>

#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// The level circle on the screen: this level's number and the next one's, and a ring that
// eases each frame a tenth of the way toward the progress asked for. One lives across
// scene changes; a second one destroys itself.
class LevelProgress_Circle : public ComponentOf<LevelProgress_Circle> {
 public:
  static inline SingleInstance<LevelProgress_Circle> instance;

  // Authored.
  bool isTestNum = false;
  int testLevel = 0;
  Ref<Image> fillImage;
  Ref<Text> num1_text;
  Ref<Text> num2_text;
  glm::vec4 defaultColor{1.0f};
  float moveSpeed = 0.1f;  // kept for content; the ring's ease is fixed

  void Awake() override { MakeSingleton(); }
  void Update() override;

  void MakeSingleton();
  void RefreshAll(int levelNum);
  void RefreshAll(int levelNum, const glm::vec4& fillColor) {
    (void)fillColor;
    RefreshAll(levelNum);
  }
  void Fill_Change(float perc) { perc_virtual = perc; }

  float target() const { return perc_virtual; }

 private:
  Runtime<float> perc_virtual = 0.0f;
};

}  // namespace clinic
