#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/ScriptableObject.h"
#include "player/InputManager.h"

namespace clinic {

// How any component reaches the one joystick without a scene reference: the manager in
// the scene, or one made from the template that then survives scene loads.
class InputProvider : public AssetOf<InputProvider> {
 public:
  Ref<InputManager> _prefab;

  template <class C>
  void AddOnDrag(C* object, void (C::*method)(glm::vec3, float)) {
    if (InputManager* m = Manager(true)) m->OnDragEvent.Add(object, method);
  }
  template <class C>
  void RemoveOnDrag(C* object, void (C::*method)(glm::vec3, float)) {
    if (InputManager* m = Manager(false)) m->OnDragEvent.Remove(object, method);
  }
  template <class C>
  void AddOnTouch(C* object, void (C::*method)(bool)) {
    if (InputManager* m = Manager(true)) m->OnTouchEvent.Add(object, method);
  }
  template <class C>
  void RemoveOnTouch(C* object, void (C::*method)(bool)) {
    if (InputManager* m = Manager(false)) m->OnTouchEvent.Remove(object, method);
  }

  // The live manager; with `create`, one is found in the scene or made from the template.
  InputManager* Manager(bool create);

 private:
  Ref<InputManager> _cachedInputManager;
};

}  // namespace clinic
