#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic {

// A full-screen or overlay screen: shows and hides its content and reports it.
class GameUIPanel : public ComponentOf<GameUIPanel> {
 public:
  Ref<GameObject> content;
  Event<> OpenedEvent;
  Event<> ClosedEvent;

  bool IsActive() const { return isActive_; }
  virtual bool IsPopup() const { return false; }

  virtual void Show();
  virtual void Hide();
  void OnDestroy() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&GameUIPanel::Show>("Show");
    m.Add<&GameUIPanel::Hide>("Hide");
  }

 protected:
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
  bool isActive_ = false;
};

}  // namespace clinic
