#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/IPooledObject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/GameObject.h"

namespace clinic {

class ObjectPool;

// The base of every pooled kind. Game code asks a template for an instance (Get); the
// instance goes back to its template's pool when it is deactivated.
class PooledMonobehaviour : public ComponentOf<PooledMonobehaviour>, public IPooledObject {
 public:
  PooledMonobehaviour() = default;

  // Read on the template: the size of a new pool, and how much it grows when it runs dry.
  int initialPoolSize = 1;
  // The instance's way home, set by its pool.
  Runtime<std::function<void()>> OnDestroyEvent;

  int InitialPoolSize() const { return initialPoolSize; }

  // Called by the pool once per instance, right after it is made, before it is first
  // deactivated.
  virtual void ObjectInitiated() {}
  void PreLoad() override;
  virtual void PreLoad(int count);
  // The disable handler: deactivates the object and goes home.
  void OnDisable() override;

  // Called on a template: an instance from its pool, activated when `enable`.
  template <class T = PooledMonobehaviour>
  T* Get(bool enable = true) {
    return dynamic_cast<T*>(Take(enable));
  }
  // Activated, then re-parented under `parent` keeping its local values; with
  // `resetTransform` placed at the parent's origin.
  template <class T = PooledMonobehaviour>
  T* Get(Transform* parent, bool resetTransform = false) {
    PooledMonobehaviour* instance = Take(true);
    instance->transform().SetParent(parent, false);
    if (resetTransform) {
      instance->transform().SetLocalPosition(glm::vec3(0.0f));
      instance->transform().SetLocalRotation(glm::identity<glm::quat>());
    }
    return dynamic_cast<T*>(instance);
  }
  // Re-parented under `parent` (nullptr: the scene root) at the given local placement.
  template <class T = PooledMonobehaviour>
  T* Get(Transform* parent, const glm::vec3& relativePosition, const glm::quat& relativeRotation,
         bool enable = true) {
    PooledMonobehaviour* instance = Take(enable);
    instance->transform().SetParent(parent, false);
    instance->transform().SetLocalPosition(relativePosition);
    instance->transform().SetLocalRotation(relativeRotation);
    return dynamic_cast<T*>(instance);
  }

  // The instance is waiting in its pool (returned and not taken since).
  bool inPool() const { return inPool_; }

 protected:
  PooledMonobehaviour* Take(bool enable);

 private:
  friend class ObjectPool;
  Runtime<bool> inPool_ = false;
};

}  // namespace clinic
