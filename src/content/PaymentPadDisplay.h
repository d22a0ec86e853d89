#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

class ResourceCollector;
class Transform;

namespace content {

// The paid part of a payment pad: a disc on the pad that grows from nothing to the pad's
// full size as the price is paid. (What is left of each kind shows on the pad's price
// board.)
class PaymentPadDisplay : public ComponentOf<PaymentPadDisplay> {
 public:
  Ref<ResourceCollector> collector;
  Ref<Transform> fill;
  long long price = 1;  // the whole price, as authored

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
  long long shown_ = -1;  // the total still to pay when last drawn
};

}  // namespace content
}  // namespace clinic
