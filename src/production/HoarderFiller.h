#pragma once

#include "platform/scene/Ref.h"
#include "production/CarrierQueue.h"

namespace clinic {

class ItemHoarder;

// The zone beside a pile that takes items of the pile's kind from a carrier, one per
// `fillRate` seconds, and flies them into the pile (stocking a shelf, feeding a factory).
class HoarderFiller : public ComponentOf<HoarderFiller, CarrierQueue> {
 public:
  // Authored.
  float fillRate = 0.15f;

  // The pile on the same object, found at creation.
  Ref<ItemHoarder> hoarder;

  void Awake() override;

 protected:
  bool Transfer(Container& carrier) override;
  float Interval() const override { return fillRate; }
};

}  // namespace clinic
