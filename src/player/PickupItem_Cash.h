#pragma once

#include "player/PickupItem.h"

namespace clinic {

class ItemType;
class ParticlePool;

// A cash note. Walking into it collects nothing: its cash stack collects it.
class PickupItem_Cash : public ComponentOf<PickupItem_Cash, PickupItem> {
 public:
  // Authored.
  Ref<ParticlePool> collect_ps;
  clinic::ItemType* ItemType = nullptr;  // the currency kind credited
  int CashValue = 5;              // the value of a restored note

  void Collect(Container& /*catcher*/) override {}
};

}  // namespace clinic
