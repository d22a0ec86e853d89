#pragma once

#include <glm/vec3.hpp>

#include "core/ScriptableObject_AutoUnload.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace clinic {

// A shared reference to one scene node (the player, the camera base, a counter anchor).
class ScriptableTransform : public AssetOf<ScriptableTransform, ScriptableObject_AutoUnload> {
 public:
  glm::vec3 offset{0.0f};  // added to the node's world position by position()
  // Raised whenever the node is assigned, also for the same node and for none.
  Event<Transform*> ValueChangeEvent;

  Transform* transform() const { return _transform.get(); }
  void SetTransform(Transform* node) {
    _transform = Ref<Transform>(node);
    ValueChangeEvent.Invoke(node);
  }
  // The node's world position plus offset; the zero vector when no node is published.
  glm::vec3 position() const {
    Transform* t = _transform.get();
    return t ? t->position() + offset : glm::vec3(0.0f);
  }

 private:
  Ref<Transform> _transform;
};

}  // namespace clinic
