/*
 * Works through the node's own OffscreenTarget, whose enabling and disabling do the actual
 * listing. Remove leaves the component in place, so a later Add finds it and switches it on again
 * instead of attaching a second one.
 */
#include "ui/OffscreenTargets.h"

#include "platform/scene/GameObject.h"
#include "ui/OffscreenTarget.h"

namespace clinic {

void OffscreenTargets::Add(Transform* node, const Sprite* icon) {
  if (!node) return;
  GameObject& object = node->gameObject();
  OffscreenTarget* tag = object.GetComponent<OffscreenTarget>();
  if (!tag) {
    tag = &object.AddComponent<OffscreenTarget>();  // enabled: listed at once when active
    tag->icon = Ref<const Sprite>(icon);
    return;
  }
  tag->icon = Ref<const Sprite>(icon);
  tag->SetEnabled(true);
}

void OffscreenTargets::Remove(Transform* node) {
  if (!node) return;
  if (OffscreenTarget* tag = node->gameObject().GetComponent<OffscreenTarget>()) tag->SetEnabled(false);
}

}  // namespace clinic
