#pragma once

#include <vector>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

// The pool of one template: a scene node at the world origin that holds the template's
// spare instances. Instances are handed out first in, first out.
class ObjectPool : public ComponentOf<ObjectPool> {
 public:
  // The pool of `original`, made (and filled with `initialCount` instances) if it does not
  // exist; a pool whose node went with its scene counts as absent.
  static ObjectPool& For(PooledMonobehaviour& original, int initialCount);
  static ObjectPool* Existing(const PooledMonobehaviour& original);
  static void ResetStatics();

  // Makes `count` new instances at the scene root, each initiated and deactivated.
  void Grow(int count);
  // The instance available longest (growing first when none is); still inactive for
  // ordinary kinds. Activation is the caller's. nullptr only once the template is gone.
  PooledMonobehaviour* Take();
  // Home again. An instance already waiting is not queued twice.
  void Return(PooledMonobehaviour& instance);

  size_t availableCount() const { return count_; }
  int createdCount() const { return created_; }
  PooledMonobehaviour* original() const { return original_.get(); }

  // Re-parents returned instances that are inactive under the pool's node.
  void Update() override;

 private:
  void Push(PooledMonobehaviour& instance);

  Ref<PooledMonobehaviour> original_;
  // The available instances: a ring, so taking and returning never allocates.
  std::vector<Ref<PooledMonobehaviour>> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
  std::vector<Ref<PooledMonobehaviour>> returned_;
  int created_ = 0;
};

}  // namespace clinic
