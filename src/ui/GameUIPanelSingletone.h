#pragma once

#include "platform/scene/SingleInstance.h"
#include "ui/GameUIPanel.h"

namespace clinic {

// A panel that exists once per scene and is reached statically.
template <class T>
class GameUIPanelSingletone : public ComponentOf<GameUIPanelSingletone<T>, GameUIPanel> {
 public:
  static inline SingleInstance<T> Instance;

  void Awake() override { Instance.Claim(static_cast<T&>(*this)); }

  static void ShowPanel() {
    if (T* panel = Instance.get()) panel->Show();
  }
  static void HidePanel() {
    if (T* panel = Instance.get()) panel->Hide();
  }
  // The component listens with `method` for as long as it lives.
  template <class C>
  static void RegisterClosedListener(C& listener, void (C::*method)()) {
    if (T* panel = Instance.get()) listener.Listen(panel->ClosedEvent, method);
  }
  template <class C>
  static void RegisterOpenedListener(C& listener, void (C::*method)()) {
    if (T* panel = Instance.get()) listener.Listen(panel->OpenedEvent, method);
  }
};

}  // namespace clinic
