#pragma once

#include "platform/scene/ScriptableObject.h"

namespace clinic {

// An app-level event registered with the scene's events manager and looked up by its
// exact type.
class GameEventBase : public ScriptableObject {
 public:
  int InitOrder = 0;
  bool isActive = false;  // has been raised

  virtual bool runOnce() const = 0;
  virtual bool hasListener() const = 0;
  virtual void OnAwake() {}
  // Forgets that it was raised and drops every listener.
  virtual void Clear() = 0;
  void ResetActivation() { isActive = false; }

 protected:
  bool MayRaise() const { return !(runOnce() && isActive); }
};

}  // namespace clinic
