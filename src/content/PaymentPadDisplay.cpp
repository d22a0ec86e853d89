/*
 * Turns the amount a collector still has to receive into the width of a disc, redrawn only when
 * that amount changes.
 */
#include "content/PaymentPadDisplay.h"

#include <algorithm>

#include "economy/ResourceCollector.h"
#include "platform/scene/Transform.h"

namespace clinic::content {

void PaymentPadDisplay::Refresh() {
  const ResourceCollector* c = collector.get();
  if (!c || !c->initiated()) return;
  const long long left = std::max(c->LeftTotal(), 0LL);
  if (left == shown_) return;
  shown_ = left;
  if (Transform* disc = fill.get()) {
    // Price 200 with 50 left gives 1 - 0.25 = 0.75; a price of zero or less shows a full disc.
    const float paid = price > 0 ? 1.0f - static_cast<float>(left) / static_cast<float>(price) : 1.0f;
    const float s = std::clamp(paid, 0.0f, 1.0f);
    disc->SetLocalScale({s, 1.0f, s});
  }
}

}  // namespace clinic::content
