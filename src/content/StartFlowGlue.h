#pragma once

#include "core/GameStartEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "ui/GameUIPanel.h"

namespace clinic::content {

// Opens a panel at its first frame (the start screen greets the player).
class PanelOpener : public ComponentOf<PanelOpener> {
 public:
  Ref<GameUIPanel> panel;
  void Start() override {
    if (GameUIPanel* p = panel.get()) p->Show();
  }
};

// Opens a scene of the build when the start screen is tapped.
class LoadSceneOnGameStart : public ComponentOf<LoadSceneOnGameStart> {
 public:
  int buildIndex = 1;

  void Start() override { GameStartEvent::Register(*this, &LoadSceneOnGameStart::Open); }
  void Open() { Engine::Current().LoadSceneAsync(buildIndex); }
};

}  // namespace clinic::content
