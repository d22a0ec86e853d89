#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "customers/IReception.h"
#include "platform/scene/Component.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/time/Routine.h"

namespace clinic {

class BehaviourManager;
class CustomerData;
class ScriptableBool;

// Sends customers in: an ordinary customer near the spawner whenever the check-in line has
// room, checked at random intervals, and now and then a zombie at the spawner's own point.
// Counts the customers inside: from the moment the check-in desk calls them until they
// start paying.
class CustomerSpawner : public ComponentOf<CustomerSpawner> {
 public:
  static inline SingleInstance<CustomerSpawner> instance;

  // Authored.
  Ref<BehaviourManager> customer_prefab;
  Ref<BehaviourManager> Zombie_prefab;
  ScriptableBool* canSpawn = nullptr;  // none: always allowed
  CustomerData* data = nullptr;
  glm::vec2 spawnDelayRange{4.0f, 8.0f};        // seconds between two spawn checks
  glm::vec2 bearSpawnDelayRange{60.0f, 120.0f};  // seconds before the next zombie
  float spawnRange = 2.0f;                       // radius of the spawn disc

  Runtime<std::vector<Ref<BehaviourManager>>> currentCustomers;
  Runtime<Ref<BehaviourManager>> latestZombie;
  Runtime<InterfaceRef<IReception>> reception_checkin;

  float spawnDelay() const;
  // Fewer customers inside than the level allows (true without data).
  bool canSendCustomer();
  static bool CanSendCustomer();

  // An ordinary customer at a random point of the spawn disc, at once.
  BehaviourManager* SpawnCustomer();
  // Every customer inside eats at the fast rate from its next meal on (the tutorial's
  // pile lessons, so the player sees the shelves empty sooner).
  static void SetFirstAsFast();
  void setFirstAsFast();
  // A zombie at the spawner's point, at once; none while no shelf is there to empty.
  BehaviourManager* SpawnZombie();
  // The spawn check: schedules the next one, then spawns when the check-in line has room
  // (a missing check-in desk sets no limit) and spawning is allowed.
  void CheckCustomerSpawn();
  // The zombie timer: a zombie now, or, with no shelf to empty, the timer again.
  void ZombieTimer();
  // Schedules the zombie timer after a random delay.
  void ZombieCheck();
  // The camera shows the zombie spawned last for a moment (kZoomDelay after it came).
  void ZoomOnZombie();

  static constexpr float kZoomDelay = 1.0f;
  static constexpr float kZoomDuration = 2.0f;
  static constexpr float kZoomAfterPanelDelay = 0.2f;
  static constexpr float kZoomSpeed = 2.5f;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&CustomerSpawner::CheckCustomerSpawn>("CheckCustomerSpawn");
    m.Add<&CustomerSpawner::ZombieTimer>("ZombieTimer");
    m.Add<&CustomerSpawner::ZoomOnZombie>("ZoomOnZombie");
  }

 private:
  Routine StartUp();
  void Forget(BehaviourManager& customer);
};

}  // namespace clinic
