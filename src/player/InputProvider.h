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

  // The component listens to the joystick's drags (touches) for as long as it lives, or
  // until it stops with the id handed back (empty when there is no joystick).
  template <class C>
  Component::ListenId AddOnDrag(C& listener, void (C::*method)(glm::vec3, float)) {
    InputManager* m = Manager(true);
    return m ? listener.Listen(m->OnDragEvent, method) : Component::ListenId{};
  }
  template <class C>
  Component::ListenId AddOnTouch(C& listener, void (C::*method)(bool)) {
    InputManager* m = Manager(true);
    return m ? listener.Listen(m->OnTouchEvent, method) : Component::ListenId{};
  }

  // The live manager; with `create`, one is found in the scene or made from the template.
  InputManager* Manager(bool create);
};

}  // namespace clinic
