#pragma once

#include "platform/scene/Ref.h"
#include "production/CarrierQueue.h"

namespace clinic {

class ItemHoarder;

// The zone beside a pile that hands the pile's top item to a carrier, one per `emptyRate`
// seconds (taking products, fetching from a provider pile). With `playerOnly` it serves
// only carriers that may pick up (the player's) and ignores workers entirely.
class HoarderEmptier : public ComponentOf<HoarderEmptier, CarrierQueue> {
 public:
  // Authored.
  bool playerOnly = false;
  float emptyRate = 0.15f;

  // The pile on the same object, found at creation; without one the zone switches off.
  Ref<ItemHoarder> hoarder;

  void Awake() override;

 protected:
  bool Accepts(const Container& carrier) const override;
  bool Transfer(Container& carrier) override;
  float Interval() const override { return emptyRate; }
};

}  // namespace clinic
