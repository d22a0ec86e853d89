#pragma once

#include <glm/vec3.hpp>

#include "customers/Reception.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animator;
class Transform;

// The check-in desk: four places, always staffed. It calls at most one customer every
// receptRate seconds, and only while fewer customers are inside than the level allows. A
// called customer stands at standPoint for CustomerWaitDuration seconds; the clerk writes
// ("Write") 0.9 s after each call.
class Reception_CheckIn : public ComponentOf<Reception_CheckIn, Reception> {
 public:
  static constexpr float kWriteDelay = 0.9f;

  // Authored.
  Ref<Transform> standPoint;         // where a called customer checks in
  float receptRate = 2.0f;           // least seconds between two calls
  Ref<Animator> anim;                // the clerk (optional)
  float CustomerWaitDuration = 1.0f; // seconds a called customer stands at standPoint

  Runtime<double> preTime = 0.0;  // game time of the last call

  int maximum() const override { return 4; }
  glm::vec3 StandPos() const;
  // The rate has elapsed and fewer customers are inside than the level allows.
  bool ReceptExtraCondition() override;
  void SendCustomer() override;
  // The clerk's writing.
  void Write();

  void Awake() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&Reception_CheckIn::Write>("Write"); }

 protected:
  bool Check() override;

 private:
  Runtime<bool> called_ = false;
};

}  // namespace clinic
