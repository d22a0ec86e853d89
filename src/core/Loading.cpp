#include "core/Loading.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "platform/time/Time.h"

namespace clinic {

void Loading::Start() {
  if (fillSeconds > 0.0f) {
    Fill(0.0f);
    return;
  }
  Fill(1.0f);  // the next scene builds within this frame
  opened_ = true;
  LevelManager::LoadLevel();
}

void Loading::Update() {
  if (opened_) return;
  // The frame after the bar was drawn full, the world opens.
  if (elapsed_ >= fillSeconds) {
    opened_ = true;
    LevelManager::LoadLevel();
    return;
  }
  elapsed_ += Time::deltaTime();
  Fill(elapsed_ / fillSeconds);
}

void Loading::Fill(float amount) {
  if (Image* bar = loadingBar.get()) bar->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace clinic
