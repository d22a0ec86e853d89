/*
 * Connects a template to its pool: both PreLoad forms and Take reach it through ObjectPool::For,
 * which creates it on first use, so preloading is optional and a later PreLoad count does not
 * resize it.
 */
#include "core/PooledMonobehaviour.h"

#include "core/ObjectPool.h"

namespace clinic {

void PooledMonobehaviour::PreLoad() { ObjectPool::For(*this, InitialPoolSize()); }

void PooledMonobehaviour::PreLoad(int count) { ObjectPool::For(*this, count); }

void PooledMonobehaviour::OnDisable() {
  gameObject().SetActive(false);
  if (OnDestroyEvent) OnDestroyEvent.Invoke();
}

PooledMonobehaviour* PooledMonobehaviour::Take(bool enable) {
  PooledMonobehaviour* instance = ObjectPool::For(*this, InitialPoolSize()).Take();
  if (instance && enable) instance->gameObject().SetActive(true);
  return instance;
}

}  // namespace clinic
