#pragma once

#include "ui/GameUIPanel.h"

namespace clinic {

// A panel that exists once per scene and is reached statically.
template <class T>
class GameUIPanelSingletone : public ComponentOf<GameUIPanelSingletone<T>, GameUIPanel> {
 public:
  static inline T* Instance = nullptr;

  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    GameUIPanel::OnDestroy();
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }

  static void ShowPanel() {
    if (Instance) Instance->Show();
  }
  static void HidePanel() {
    if (Instance) Instance->Hide();
  }
  template <class C>
  static void RegisterClosedListener(C* object, void (C::*method)()) {
    if (Instance) Instance->ClosedEvent.Add(object, method);
  }
  template <class C>
  static void UnregisterClosedListener(C* object, void (C::*method)()) {
    if (Instance) Instance->ClosedEvent.Remove(object, method);
  }
  template <class C>
  static void RegisterOpenedListener(C* object, void (C::*method)()) {
    if (Instance) Instance->OpenedEvent.Add(object, method);
  }
  template <class C>
  static void UnregisterOpenedListener(C* object, void (C::*method)()) {
    if (Instance) Instance->OpenedEvent.Remove(object, method);
  }
};

}  // namespace clinic
