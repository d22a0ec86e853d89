#pragma once

#include <utility>
#include <vector>

#include "economy/ShopButton.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "ui/GameUIPanelSingletone.h"

namespace clinic {

// One tab of the shop: its button, its icon, the badge shown while it is not selected, and
// its page of upgrade buttons.
struct TabData {
  Ref<Image> TabButton;  // a Button on the same object selects the tab
  Ref<Image> TabIcon;
  Ref<GameObject> Notif;
  Ref<GameObject> Panel;
};

// The upgrade shop: tabs of upgrade buttons. The panel's object stays active while its
// content is hidden, so every button's stored level is applied at scene start whether the
// shop is ever opened or not, and once more at the frame after the first, when every
// component has taken its starting values. Escape closes it.
class ShoppingPanel : public ComponentOf<ShoppingPanel, GameUIPanelSingletone<ShoppingPanel>> {
 public:
  std::vector<TabData> Tabs;
  std::vector<Ref<ShopButton>> AllButtons;
  Ref<Animation> Anim;  // of the content: "ShopPanel_open", "ShopPanel_close"
  int PreSelect = 0;
  // The colours of the selected tab's button and of the others, so the open page shows.
  glm::vec4 selectedTabColor{1.0f};
  glm::vec4 otherTabColor{1.0f};

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  void SelectTab(int index);
  // Applies every button's level again.
  void ReapplyButtonInfo();
  void CloseBtn();
  void Open_btn();
  // Whether some level is for sale and affordable now, and (at random among those) which
  // button offers one; index 0 when none.
  std::pair<bool, int> HasBuyable() const;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&ShoppingPanel::ReapplyButtonInfo>("ReapplyButtonInfo");
    m.Add<&ShoppingPanel::CloseBtn>("CloseBtn");
    m.Add<&ShoppingPanel::Open_btn>("Open_btn");
  }

 protected:
  void OnShow() override;
  void OnHide() override {}
};

}  // namespace clinic
