#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

class ResourceCollector;
class Text;
class Transform;

namespace content {

// What a payment pad shows: the price still to pay on its board, and a disc on the pad
// that grows from nothing to the pad's full size as the price is paid.
class PaymentPadDisplay : public ComponentOf<PaymentPadDisplay> {
 public:
  Ref<ResourceCollector> collector;
  Ref<Text> board;
  Ref<Transform> fill;
  long long price = 1;  // the whole price, as authored

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
  long long shown_ = -1;
};

}  // namespace content
}  // namespace clinic
