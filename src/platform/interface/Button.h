#pragma once

#include "platform/scene/CallList.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"

namespace clinic {

// A clickable widget. The EventSystem clicks it when the pointer goes down and comes up
// over it (over an Image or Text of its object or below it that is a raycast target, with
// no other widget on top), at the frame of the release. The click runs the authored
// `onClick` calls first, then the code listeners of `clicked`.
//
// A button takes clicks only while it is active and enabled, `interactable`, and every
// canvas group above it is interactable. A click that removes its own button uses
// Scene::Destroy (the end of the frame), never DestroyImmediate.
class Button : public ComponentOf<Button> {
 public:
  bool interactable = true;
  CallList onClick;  // authored: copied, and redirected, by instantiation
  Event<> clicked;   // code listeners: never copied

  // Whether a click would be taken now.
  bool IsInteractable() const;
  // Clicks the button as the pointer would (nothing when it is not interactable).
  void Click();

  static void DeclareMethods(MethodTable& m) { m.Add<&Button::Click>("Click"); }
};

}  // namespace clinic
