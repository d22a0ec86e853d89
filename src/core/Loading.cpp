#include "core/Loading.h"

#include "core/LevelManager.h"

namespace clinic {

void Loading::Start() {
  if (Image* bar = loadingBar.get()) bar->SetFillAmount(1.0f);  // the next scene builds within this frame
  LevelManager::LoadLevel();
}

}  // namespace clinic
