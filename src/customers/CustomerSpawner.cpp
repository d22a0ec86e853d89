/*
 * Sends in customers on two separate timers, both armed by StartUp. The customer check books its
 * own next run each time, while the zombie timer is armed again by the zombie's finish callback,
 * or by ZombieTimer itself when no zombie could be made. Callbacks given to each ordinary customer
 * at creation add it to currentCustomers and take it out again; canSendCustomer holds that list
 * against the level's limit.
 */
#include "customers/CustomerSpawner.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "camera/CameraFocusManager.h"
#include "core/ScriptableBool.h"
#include "customers/BehaviourManager.h"
#include "customers/Behaviour_Eat.h"
#include "customers/CustomerData.h"
#include "customers/CustomerGuider.h"
#include "platform/base/ContentError.h"
#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void CustomerSpawner::Awake() {
  instance.Claim(*this);
  // Faults in the content are only reported; the spawner still starts, and the later methods cope
  // with a missing template or missing data themselves.
  const std::string& who = gameObject().name();
  if (!customer_prefab) ContentError::Report(who, "a customer spawner without a customer template");
  if (const BehaviourManager* t = customer_prefab.get()) t->Check();
  if (const BehaviourManager* t = Zombie_prefab.get()) t->Check();
  if (!data) {
    ContentError::Report(who, "a customer spawner without customer data");
  } else {
    data->Check(who);
  }
  if (spawnDelayRange.x <= 0.0f || spawnDelayRange.y < spawnDelayRange.x) {
    ContentError::Report(who, "a spawn delay range that is not positive and ordered");
  }
}

void CustomerSpawner::Start() { StartRoutine(StartUp()); }

Routine CustomerSpawner::StartUp() {
  currentCustomers.clear();
  // Two frames pass before the guide is asked for its desk, which gives the rest of the scene time
  // to start.
  co_await NextFrame{};
  co_await NextFrame{};
  if (CustomerGuider* guide = CustomerGuider::instance.get()) reception_checkin = guide->reception_CheckIn;
  Invoke("CheckCustomerSpawn", spawnDelay());
  ZombieCheck();
}

float CustomerSpawner::spawnDelay() const { return Random::Range(spawnDelayRange.x, spawnDelayRange.y); }

bool CustomerSpawner::canSendCustomer() {
  // Customers destroyed without being forgotten must not keep a place. With a limit of 3, two
  // inside give true and three give false.
  std::erase_if(currentCustomers, [](const Ref<BehaviourManager>& c) { return !c; });
  return !data || static_cast<int>(currentCustomers.size()) < data->maxCustomerCount();
}

bool CustomerSpawner::CanSendCustomer() {
  CustomerSpawner* spawner = instance.get();
  return spawner && spawner->canSendCustomer();
}

void CustomerSpawner::CheckCustomerSpawn() {
  // Booked before anything else, so a full line or a ban on spawning cannot end the chain. The
  // floor of 0.02 s keeps a zero or negative delay from running the check without a break.
  Invoke("CheckCustomerSpawn", std::max(spawnDelay(), 0.02f));
  const IReception* desk = reception_checkin.get();
  // Only the line is asked here; the limit on customers inside plays no part in spawning and is
  // there for callers of CanSendCustomer.
  const bool lineHasRoom = !desk || desk->hasSpace();
  const bool allowed = !canSpawn || canSpawn->Value();
  if (lineHasRoom && allowed) SpawnCustomer();
}

BehaviourManager* CustomerSpawner::SpawnCustomer() {
  BehaviourManager* prefab = customer_prefab.get();
  if (!prefab) return nullptr;
  const float angle = static_cast<float>(Random::Range(0, 360));
  // Turns the forward axis about the vertical, so the point stays at the spawner's height: an
  // angle of 90 with a distance of 1.5 lands 1.5 along +x.
  const glm::vec3 dir = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
  const float r = Random::Range(0.0f, spawnRange);
  const glm::vec3 pos = transform().position() + dir * r;
  Ref<CustomerSpawner> self(this);
  return prefab->Create(
      pos,
      [self](BehaviourManager& customer) {
        CustomerSpawner* spawner = self.get();
        if (!spawner) return;
        const Ref<BehaviourManager> ref(&customer);
        // A customer is counted by this callback, not by its creation, and the search keeps a
        // repeated call from counting it twice.
        if (std::find(spawner->currentCustomers.begin(), spawner->currentCustomers.end(), ref) ==
            spawner->currentCustomers.end()) {
          spawner->currentCustomers.push_back(ref);
        }
      },
      [self](BehaviourManager& customer) {
        if (CustomerSpawner* spawner = self.get()) spawner->Forget(customer);
      });
}

void CustomerSpawner::SetFirstAsFast() {
  if (CustomerSpawner* spawner = instance.get()) spawner->setFirstAsFast();
}

void CustomerSpawner::setFirstAsFast() {
  // Reaches only the customers counted at this moment; those who are counted later keep their own
  // rate.
  for (const Ref<BehaviourManager>& ref : currentCustomers) {
    BehaviourManager* customer = ref.get();
    if (!customer) continue;
    if (Behaviour_Eat* eat = customer->GetComponentInChildren<Behaviour_Eat>(true)) eat->setEatRate(true);
  }
}

void CustomerSpawner::Forget(BehaviourManager& customer) {
  const Ref<BehaviourManager> ref(&customer);
  std::erase(currentCustomers, ref);
}

BehaviourManager* CustomerSpawner::SpawnZombie() {
  BehaviourManager* prefab = Zombie_prefab.get();
  if (!prefab) return nullptr;
  CustomerGuider* guide = CustomerGuider::instance.get();
  if (!guide || !guide->HasShelf()) return nullptr;  // nothing to empty yet
  Ref<CustomerSpawner> self(this);
  // No first callback is given, so a zombie never enters currentCustomers and takes no place under
  // the limit. The other callback arms the timer for the next one.
  BehaviourManager* zombie = prefab->Create(transform().position(), nullptr, [self](BehaviourManager&) {
    if (CustomerSpawner* spawner = self.get()) spawner->ZombieCheck();
  });
  latestZombie = Ref<BehaviourManager>(zombie);
  if (zombie) Invoke("ZoomOnZombie", kZoomDelay);
  return zombie;
}

void CustomerSpawner::ZoomOnZombie() {
  BehaviourManager* zombie = latestZombie.get();
  // The zoom comes a second after the spawn, and by then the zombie may be gone or inactive.
  if (!zombie || !zombie->gameObject().activeInHierarchy()) return;
  CameraFocusManager::SetTemporaryFocus(&zombie->transform(), nullptr, true, kZoomDuration, kZoomAfterPanelDelay,
                                        glm::vec3(0.0f), kZoomSpeed);
}

void CustomerSpawner::ZombieTimer() {
  // After a success nothing is armed here, as the zombie's finish callback does it; a failure
  // waits another random delay.
  if (!SpawnZombie()) ZombieCheck();
}

void CustomerSpawner::ZombieCheck() {
  // Keeps at most one zombie timer pending, for example when a zombie called by key finishes while
  // the timer is still running.
  CancelInvoke("ZombieTimer");
  Invoke("ZombieTimer", std::max(Random::Range(bearSpawnDelayRange.x, bearSpawnDelayRange.y), 0.02f));
}

void CustomerSpawner::Update() {
  // The B key sends a zombie at once and leaves a pending timer as it is.
  if (Input::GetKeyDown(Key::B)) SpawnZombie();
}

}  // namespace clinic
