#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "customers/IReception.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class CashStack;
class Container;
class InteractZone;
class Transform;

// A desk with a numbered waiting line in front of it. A customer takes the next number,
// stands at the place of the line that belongs to it and moves up as the line advances.
// While the desk is staffed it calls one number at a time (NumberReceptionFinished); the
// number stays open until its holder is done (ReceptionFinished), then the line advances.
// The plain desk is the check-out: seven places, staffed while the player stands in its
// zone or for good once a receptionist has taken position.
//
// The line is a curve: from `startDistance` in front of receptionPoint, straight out along
// its facing for `curveAmount`, bending towards (lineEndX, 0, lineEndZ), which the last
// place stops short of.
class Reception : public ComponentOf<Reception>, public IReception {
 public:
  // Authored.
  Ref<CashStack> Stack;              // check-out payments land here
  Ref<Transform> receptionPoint;     // origin and facing of the line
  Ref<Transform> workerStandPoint;   // where a receptionist worker stands
  float lineEndX = 0.0f;             // world x of the line's far end
  float lineEndZ = 0.0f;             // world z of the line's far end
  float curveAmount = 1.0f;          // length of the lead straight out from the desk
  float startDistance = 0.5f;        // first place, in front of receptionPoint
  Ref<InteractZone> playerZone;      // optional: staffs the desk while any carrier stands in it

  // The line advanced: every waiting customer walks to its new place.
  Event<> UpdatePositionEvent;
  // The desk calls number n.
  Event<int> NumberReceptionFinished;
  // A customer took a number.
  Event<> CustomerEnterEvent;

  Runtime<int> currentNum = 0;   // lowest number not finished: being served or next called
  Runtime<int> maxNum = 0;       // next number handed out
  Runtime<bool> hasReceptionist = false;  // a receptionist is assigned for good
  Runtime<std::vector<glm::vec3>> standPoints;  // the line's places, 0 at the desk
  Runtime<bool> isBlocked = false;              // a called number is not finished yet

  // Places in the line.
  virtual int maximum() const { return 7; }
  // Somebody holds a number not finished yet.
  bool IsCustomerStanding() const { return maxNum - currentNum > 0; }
  bool hasSpace() const override { return maxNum - currentNum < maximum(); }
  // Staffed now (the player is at the desk, or a receptionist works here).
  bool staffed() const { return hasRepcetionist; }
  glm::vec3 WorkerStandPos() const;

  // Hands out the next number (0, 1, 2 … never reused) and raises CustomerEnterEvent.
  int GetNumber();
  // The place of the holder of `number`: the desk end for currentNum, one place further
  // back per number after it. A number past the last place waits at the last place.
  glm::vec3 GetPosition(int number);
  // Extra condition of a call; always true for the plain desk.
  virtual bool ReceptExtraCondition() { return true; }
  // The holder of `number` is done: when it is currentNum, the line advances and the desk
  // may call again. Any other number changes nothing.
  virtual void ReceptionFinished(int number);
  // Calls currentNum.
  virtual void SendCustomer();
  // A receptionist took position: staffed for good.
  void ActivateReceptionist();
  // The player stepped into (true) or out of (false) the desk's zone.
  void OnPlayerEnter(bool enter);

  // The places of a line of `count` from p0 along `forward`, bending to `end`.
  static std::vector<glm::vec3> LinePoints(const glm::vec3& p0, const glm::vec3& forward, float curveAmount,
                                           const glm::vec3& end, int count);

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  // Reports what this desk needs and lacks; false when it cannot work as authored.
  virtual bool Check();
  // Reports a line without places or origin.
  bool CheckLine();
  // Builds the line's places once.
  void BuildLine();
  Transform& LineOrigin() const;

  Runtime<bool> hasRepcetionist = false;  // staffed now

 private:
  // A carrier stepped into (true) or out of the desk's zone.
  void ZoneChanged(Container& carrier, bool entered);

  Runtime<std::vector<Ref<Container>>> inZone_;  // the carriers in the desk's zone
  Runtime<bool> lineBuilt_ = false;
};

}  // namespace clinic
