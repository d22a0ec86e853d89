#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/GameUIPanel.h"
#include "ui/PanelEvent.h"

namespace clinic {

// Connects a shared panel event to the panel on the same object while enabled.
class UIPanelEventConnector : public ComponentOf<UIPanelEventConnector> {
 public:
  PanelEvent* panelEvent = nullptr;

  void Awake() override { uiPanel = Ref<GameUIPanel>(GetComponent<GameUIPanel>()); }
  void OnEnable() override {
    if (!panelEvent) return;
    panelEvent->RegisterShowListener([panel = uiPanel] {
      if (GameUIPanel* p = panel.get()) p->Show();
    });
    panelEvent->RegisterHideListener([panel = uiPanel] {
      if (GameUIPanel* p = panel.get()) p->Hide();
    });
  }
  void OnDisable() override {
    if (panelEvent) panelEvent->Clear();
  }

 private:
  Ref<GameUIPanel> uiPanel;
};

}  // namespace clinic
