#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

class ItemType;
class ResourceCollector;
class Text;
class Transform;

namespace content {

// What a payment pad shows: on its board, each kind of the price with what is still to pay
// of it (beside that kind's icon), and a disc on the pad that grows from nothing to the
// pad's full size as the price is paid.
class PaymentPadDisplay : public ComponentOf<PaymentPadDisplay> {
 public:
  struct Line {
    ItemType* type = nullptr;
    Ref<Text> text;
  };
  Ref<ResourceCollector> collector;
  std::vector<Line> lines;  // one per kind of the price, in its order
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
