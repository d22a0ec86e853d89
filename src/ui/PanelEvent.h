#pragma once

#include <functional>

#include "platform/scene/Runtime.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// Lets authored call lists open and close a panel without a reference to it: one show and
// one hide listener, each replaced by the next registration.
class PanelEvent : public AssetOf<PanelEvent> {
 public:
  void Show() {
    if (showListener) showListener.Invoke();
  }
  void Hide() {
    if (hideListener) hideListener.Invoke();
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
  Runtime<std::function<void()>> showListener;
  Runtime<std::function<void()>> hideListener;
};

}  // namespace clinic
