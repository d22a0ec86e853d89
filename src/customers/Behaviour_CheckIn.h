#pragma once

#include "customers/Behaviour.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Reception_CheckIn;

// The check-in step: the customer takes a number at the check-in desk, walks to its place
// in the line and moves up as the line advances. When the desk calls its number it walks
// to the desk's stand point (straight away, even if it was still on its way to its place),
// now counts as inside, stands there CustomerWaitDuration seconds, finishes its number and
// goes shopping. It shows its arrival emoji from the start. Without a check-in desk it goes
// on at once.
class Behaviour_CheckIn : public ComponentOf<Behaviour_CheckIn, Behaviour> {
 public:
  Runtime<int> receptionNumber = 0;

  // The guide's check-in desk.
  static Reception_CheckIn* reception();

  void StartTask() override;
  void CheckedUp();

  static void DeclareMethods(MethodTable& m) { m.Add<&Behaviour_CheckIn::CheckedUp>("CheckedUp"); }

 private:
  void UpdatePos();
  void OnReception(int number);
  void OnReach();
  void StopListeningToDesk();

  Runtime<Ref<Reception_CheckIn>> desk_;
  Runtime<ListenId> updateListen_;
  Runtime<ListenId> callListen_;
};

}  // namespace clinic
