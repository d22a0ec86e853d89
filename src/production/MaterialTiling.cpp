#include "production/MaterialTiling.h"

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

namespace clinic {

void MaterialTiling::Awake() { Rndrer = Ref<MeshRenderer>(GetComponent<MeshRenderer>()); }

void MaterialTiling::Update() {
  MeshRenderer* renderer = Rndrer.get();
  if (!renderer || !renderer->enabled() || isLocked_) return;
  // A texture repeats every whole unit of offset: wrapping keeps the numbers small over a
  // long session without a visible jump.
  current_ += Speed * Time::deltaTime();
  current_ = glm::vec2(Maths::Repeat(current_.x, 1.0f), Maths::Repeat(current_.y, 1.0f));
  renderer->SetTextureOffset("_MainTex", current_);
}

}  // namespace clinic
