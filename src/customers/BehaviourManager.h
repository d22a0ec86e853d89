#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Behaviour;
class NavmeshMovement;

// The root of a customer: runs the customer's steps one after the other and sends the
// customer back to its pool when the last one has completed.
class BehaviourManager : public ComponentOf<BehaviourManager, PooledMonobehaviour> {
 public:
  using Callback = std::function<void(BehaviourManager&)>;

  // Authored: the steps of the visit, in the order they run.
  std::vector<Ref<Behaviour>> behaviours;

  Runtime<int> currentBehaviourIndex = 0;
  Runtime<Ref<Behaviour>> currentBehaviour;
  // Set by the spawner. The finish callback says the customer starts paying (or, for a
  // zombie, that it has paid); the check-in one that the check-in desk called it in.
  Runtime<Callback> FinishCallback;
  Runtime<Callback> checkInEvent;

  NavmeshMovement* motor() const;
  Behaviour* current() const;

  // Called on a template: a customer from its pool at `pos`, starting its first step
  // 0.1 s later. Either callback may be empty. None when the template cannot be used.
  BehaviourManager* Create(const glm::vec3& pos, Callback checkIn, Callback finish);

  // The check-in and check-out steps raise these; each is raised at most once a visit.
  void CallFinishEvent();
  void CallCheckInEvent();
  bool finishRaised() const { return finishRaised_; }

  // Places the customer's mover where it stands and starts its first step 0.1 s later.
  void StartBehaviour();
  void SelectTask();
  // Ends the visit: the customer goes back to its pool. A finish callback that was not
  // raised during the visit is raised now, so nobody waits for it for good.
  void Deactive();

  // Reports a template without steps; true when it can be used.
  bool Check() const;

  void ObjectInitiated() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&BehaviourManager::SelectTask>("SelectTask"); }

 private:
  void TaskFinished();

  Runtime<Ref<NavmeshMovement>> motor_;
  Runtime<ListenId> completion_;
  Runtime<bool> finishRaised_ = false;
  Runtime<bool> checkInRaised_ = false;
};

}  // namespace clinic
