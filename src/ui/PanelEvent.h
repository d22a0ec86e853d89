#pragma once

#include <functional>

#include "platform/scene/ScriptableObject.h"

namespace clinic {

// Lets authored call lists open and close a panel without a reference to it: one show and
// one hide listener, each replaced by the next registration.
class PanelEvent : public AssetOf<PanelEvent> {
 public:
  PanelEvent() = default;
  PanelEvent(const PanelEvent& other) : AssetOf<PanelEvent>(other) {}  // listeners are run-time state
  PanelEvent& operator=(const PanelEvent&) {
    Clear();
    return *this;
  }

  void Show() {
    if (showListener) showListener();
  }
  void Hide() {
    if (hideListener) hideListener();
  }
  void RegisterShowListener(std::function<void()> listener) { showListener = std::move(listener); }
  void RegisterHideListener(std::function<void()> listener) { hideListener = std::move(listener); }
  void UnregisterShowListener() { showListener = nullptr; }
  void UnregisterHideListener() { hideListener = nullptr; }
  void Clear() {
    showListener = nullptr;
    hideListener = nullptr;
  }

  static void DeclareMethods(MethodTable& m) {
    m.Add<&PanelEvent::Show>("Show");
    m.Add<&PanelEvent::Hide>("Hide");
  }

 private:
  std::function<void()> showListener;
  std::function<void()> hideListener;
};

}  // namespace clinic
