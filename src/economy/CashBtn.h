#pragma once

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "platform/scene/Component.h"

namespace clinic {

// A development shortcut: its button, or the space key, adds kAmount of `type` to the
// player's money.
class CashBtn : public ComponentOf<CashBtn> {
 public:
  static constexpr int kAmount = 100;

  Inventory* player_currency = nullptr;
  ItemType* type = nullptr;

  void Awake() override;
  void Update() override;
  void ButtonClick();

  static void DeclareMethods(MethodTable& m) { m.Add<&CashBtn::ButtonClick>("ButtonClick"); }
};

}  // namespace clinic
