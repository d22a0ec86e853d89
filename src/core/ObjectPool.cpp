/*
 * Reuses instances of a template: For finds or creates the pool, Grow copies the template, Take
 * hands out the instance that has waited longest, and Return queues it again. Free instances sit
 * in a ring described by head_ and count_, and inPool_ keeps an instance from being queued twice.
 * Re-parenting under the pool waits for Update.
 */
#include "core/ObjectPool.h"

#include <algorithm>
#include <unordered_map>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/Engine.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Index in the upper 32 bits, generation in the lower, so handles that share an index but differ
// in generation get different keys.
uint64_t KeyOf(const Object& o) { return (uint64_t{o.handle().index} << 32) | o.handle().generation; }

// The process-wide map from template to its pool.
std::unordered_map<uint64_t, Ref<ObjectPool>>& Pools() {
  static std::unordered_map<uint64_t, Ref<ObjectPool>> pools;
  return pools;
}

const bool kPoolsReset = Statics::Register(&ObjectPool::ResetStatics);

}  // namespace

void ObjectPool::ResetStatics() { Pools().clear(); }

ObjectPool* ObjectPool::Existing(const PooledMonobehaviour& original) {
  auto it = Pools().find(KeyOf(original));
  return it == Pools().end() ? nullptr : it->second.get();
}

ObjectPool& ObjectPool::For(PooledMonobehaviour& original, int initialCount) {
  if (ObjectPool* pool = Existing(original)) return *pool;
  GameObject& node = Engine::Current().scene().CreateObject(original.gameObject().name() + " pool");
  ObjectPool& pool = node.AddComponent<ObjectPool>();
  pool.original_ = Ref<PooledMonobehaviour>(&original);
  // Also replaces an entry whose pool object is gone, which Existing reports as null.
  Pools()[KeyOf(original)] = Ref<ObjectPool>(&pool);
  pool.Grow(initialCount);
  return pool;
}

void ObjectPool::Grow(int count) {
  PooledMonobehaviour* original = original_.get();
  if (!original) return;
  Scene& scene = gameObject().scene();
  for (int i = 0; i < count; ++i) {
    PooledMonobehaviour& instance = scene.Instantiate(*original);
    ++created_;
    // The callback holds Refs, so it does nothing once the pool or the instance no longer
    // resolves.
    instance.OnDestroyEvent = [pool = Ref<ObjectPool>(this), self = Ref<PooledMonobehaviour>(&instance)] {
      ObjectPool* p = pool.get();
      PooledMonobehaviour* s = self.get();
      if (p && s) p->Return(*s);
    };
    instance.ObjectInitiated();
    instance.gameObject().SetActive(false);
    // A copy of an inactive template never ran its disable handler; it is available all
    // the same.
    if (!instance.inPool_ && !instance.gameObject().activeSelf()) Return(instance);
  }
}

PooledMonobehaviour* ObjectPool::Take() {
  for (;;) {
    if (count_ == 0) {
      PooledMonobehaviour* original = original_.get();
      if (!original) return nullptr;
      // At least one copy is made, so an initial size of 0 does not leave Take empty-handed.
      Grow(std::max(1, original->InitialPoolSize()));
      if (count_ == 0) return nullptr;
    }
    Ref<PooledMonobehaviour> next = ring_[head_];
    ring_[head_].Reset();
    head_ = (head_ + 1) % ring_.size();
    --count_;
    if (PooledMonobehaviour* instance = next.get()) {  // destroyed instances are skipped
      instance->inPool_ = false;
      return instance;
    }
  }
}

void ObjectPool::Return(PooledMonobehaviour& instance) {
  if (instance.inPool_) return;
  instance.inPool_ = true;
  Push(instance);
  returned_.push_back(Ref<PooledMonobehaviour>(&instance));
}

void ObjectPool::Push(PooledMonobehaviour& instance) {
  if (count_ == ring_.size()) {
    std::vector<Ref<PooledMonobehaviour>> bigger(std::max<size_t>(8, ring_.size() * 2));
    // Copies in queue order from head_: with 8 full slots and head_ at 3, slots 3 to 7 move to 0
    // to 4, and 0 to 2 move to 5 to 7.
    for (size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(bigger);
    head_ = 0;
  }
  ring_[(head_ + count_) % ring_.size()] = Ref<PooledMonobehaviour>(&instance);
  ++count_;
}

void ObjectPool::Update() {
  if (returned_.empty()) return;
  for (const auto& r : returned_) {
    PooledMonobehaviour* instance = r.get();
    // An instance taken again or reactivated since its return keeps its current parent.
    if (instance && instance->inPool_ && !instance->gameObject().activeSelf()) {
      instance->transform().SetParent(&transform(), false);
    }
  }
  returned_.clear();
}

}  // namespace clinic
