/*
 * Runs one use of a pooled particle effect. Play, called on a template, takes an instance from the
 * template's pool, activates, places and starts it. CountDown then schedules Finish by name, and
 * Finish stops the effect and raises OnDestroyEvent, which is its way home.
 */
#include "core/ParticlePool.h"

#include "core/ObjectPool.h"

namespace clinic {

void ParticlePool::DeclareMethods(MethodTable& m) {
  m.Add<&ParticlePool::Finish>("Finish");
  m.Add<&ParticlePool::CountDown>("CountDown");
  m.Add<&ParticlePool::PlayOneTimeUse>("PlayOneTimeUse");
}

// A new instance goes home at once through the event, because OnDisable is empty here and
// deactivating it would not return it.
void ParticlePool::ObjectInitiated() {
  if (OnDestroyEvent) OnDestroyEvent.Invoke();
}

void ParticlePool::CountDown() { Invoke("Finish", ParticleDuration); }

void ParticlePool::Finish() {
  // Without this check, a repeated Finish would raise OnDestroyEvent again for an instance that is
  // already waiting.
  if (inPool()) return;
  CancelInvoke("Finish");
  if (ParticleSystem* p = Particle.get()) p->Stop();
  if (OnDestroyEvent) OnDestroyEvent.Invoke();
}

void ParticlePool::Attach(Transform* target) {
  transform().SetParent(target, true);
  transform().SetLocalPosition(glm::vec3(0.0f));
  transform().SetLocalRotation(glm::identity<glm::quat>());
  transform().SetLocalScale(glm::vec3(1.0f));
}

void ParticlePool::SetForward(const glm::vec3& direction) { transform().SetForward(direction); }

void ParticlePool::PlayOneTimeUse() {
  CountDown();
  if (ParticleSystem* p = Particle.get()) p->Play();
}

ParticlePool* ParticlePool::Play(const glm::vec3& pos, float size, bool Auto) {
  if (!pool_) pool_ = Ref<ObjectPool>(&ObjectPool::For(*this, InitialPoolSize()));
  PooledMonobehaviour* taken = pool_->Take();
  if (!taken) return nullptr;
  taken->gameObject().SetActive(true);
  auto* instance = dynamic_cast<ParticlePool*>(taken);
  if (!instance) return nullptr;
  // This reads the template's scale, not the instance's: size -1 with template x 2 gives (2, 2,
  // 2), while size 0 stays 0.
  if (size < 0.0f) size = transform().localScale().x;
  instance->transform().SetLocalScale(glm::vec3(size));
  instance->transform().SetLocalPosition(pos);
  if (ParticleSystem* p = instance->Particle.get()) p->Play();
  if (Auto) instance->CountDown();
  return instance;
}

}  // namespace clinic
