#pragma once

#include <functional>

#include "player/IHoardable.h"
#include "player/PickupItem.h"

namespace clinic {

class Animation;
class ItemType;

// An item lying on the ground that flies into the carrier's pack when collected.
class PickupItem_Item : public ComponentOf<PickupItem_Item, PickupItem>, public IHoardable {
 public:
  PickupItem_Item() = default;
  PickupItem_Item(const PickupItem_Item& other) = default;

  // Authored.
  Ref<Animation> anim;  // idle animation, played whenever the pickup is enabled
  ItemType* type = nullptr;
  AnimationCurve pickCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 0.35f, 1.0f);
  AnimationCurve pickHeightCurve = AnimationCurve::Smooth({{0.0f, 0.0f}, {0.17f, 1.0f}, {0.35f, 0.0f}});

  ItemType* DropType() const { return type; }

  void Collect(Container& catcher) override;
  // Called by the container: flies to `target` plus `offset`, then calls `onFinish`.
  void Pick(Transform* target, const glm::vec3& offset, std::function<void()> onFinish);

  // IHoardable
  glm::vec3 position() const override;
  bool Pickup(Container& target) override;
  void DeactivateObject() override { Deactive(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine PickFlight(Ref<Transform> target, glm::vec3 offset, std::function<void()> onFinish);
  RoutineHandle pickFlight_;
};

}  // namespace clinic
