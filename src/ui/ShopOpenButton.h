#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic {

// The button on the screen that opens the upgrade shop. A Button on its object opens it
// when clicked; the tutorial may point at it with its tutorial objects.
class ShopOpenButton : public ComponentOf<ShopOpenButton> {
 public:
  std::vector<Ref<GameObject>> tutorialObjects;
  Event<> OpenEvent;

  void Awake() override;
  void OpenShop();
  void activateTutorial(bool active);

  static void DeclareMethods(MethodTable& m) { m.Add<&ShopOpenButton::OpenShop>("OpenShop"); }
};

}  // namespace clinic
