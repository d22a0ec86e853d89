/*
 * RefreshAll sets both numbers and empties the ring along with its target; Fill_Change then moves
 * the target, and Update brings the ring after it.
 */
#include "ui/LevelProgress_Circle.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic {

void LevelProgress_Circle::MakeSingleton() {
  LevelProgress_Circle* current = instance.get();
  if (current && current != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance.Claim(*this);
  gameObject().SetDontDestroyOnLoad(true);
}

void LevelProgress_Circle::RefreshAll(int levelNum) {
  const int n = isTestNum ? testLevel : levelNum;
  if (Text* t = num1_text.get()) t->text = std::to_string(n);
  // Widened before the addition, so the largest int does not overflow.
  if (Text* t = num2_text.get()) t->text = std::to_string(static_cast<long long>(n) + 1);
  if (Image* f = fillImage.get()) f->SetFillAmount(0.0f);
  perc_virtual = 0.0f;
}

void LevelProgress_Circle::Update() {
  Image* f = fillImage.get();
  if (!f) return;
  // Toward a target of 1 an empty ring shows 0.1, 0.19, then 0.271.
  f->SetFillAmount(f->fillAmount() + (perc_virtual - f->fillAmount()) * 0.1f);
}

}  // namespace clinic
