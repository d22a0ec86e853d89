/*
 * Keeps a two-point line drawn from the published target to this node, refreshed each frame and
 * hidden while no target is published. Destroying the component also clears the shared target
 * point.
 */
#include "player/PlayerHelper.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void PlayerHelper::Awake() {
  line_ = Ref<LineRenderer>(GetComponent<LineRenderer>());
  if (LineRenderer* l = line_.get()) l->SetPositionCount(2);
}

void PlayerHelper::Update() {
  LineRenderer* l = line_.get();
  if (!l) return;
  const bool published = targetPoint && targetPoint->transform();
  if (l->enabled() != published) l->SetEnabled(published);
  if (!published) return;
  l->SetPosition(0, targetPoint->position());
  l->SetPosition(1, transform().position());
}

void PlayerHelper::OnDestroy() {
  if (targetPoint) targetPoint->SetTransform(nullptr);
}

}  // namespace clinic
