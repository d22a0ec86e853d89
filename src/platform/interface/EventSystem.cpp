/*
 * Finds what lies under the pointer and turns a press and release over the same button into a
 * click. Canvases register themselves on enable; Raycast sorts the usable ones top first and
 * searches each hierarchy until something is hit. ButtonAt climbs from that hit to a button, and
 * OnFrameStart remembers the pressed one in `pressed_` until the release. It reads the Input's
 * state, which must already be fixed for the frame.
 */
#include "platform/interface/EventSystem.h"

#include <algorithm>

#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/input/Input.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"

namespace clinic {

// Making the Input first puts it ahead of this system in the engine's list, so its frame
// start (which fixes the frame's pointer state) runs before the clicks are worked out.
EventSystem::EventSystem(Engine& engine) : EngineSubsystem(engine), input_(engine.Subsystem<Input>()) {}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) {
  Engine* engine = Engine::CurrentOrNull();
  EventSystem* system = engine ? engine->FindSubsystem<EventSystem>() : nullptr;
  return system && system->Raycast(screenPoint) != nullptr;
}

Button* EventSystem::pressedButton() const { return pressed_.get(); }

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(glm::vec2(Input::pointerPosition())); }

void EventSystem::AddCanvas(Canvas& canvas) {
  canvas.registeredWith_ = this;
  // The number grows with each registration, so a canvas that is disabled and enabled again moves
  // to the top of its sorting order.
  canvas.enableSeq_ = ++nextSeq_;
  canvases_.push_back(Ref<Canvas>(canvas));
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  canvas.registeredWith_ = nullptr;
  // Entries whose canvas no longer exists are swept out in the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas || !c; });
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
  order_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.get();
    if (canvas && canvas->isActiveAndEnabled() && !canvas->worldSpace()) order_.push_back(canvas);
  }
  std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->enableSeq_ > b->enableSeq_;
  });
  for (Canvas* canvas : order_) {
    GameObject& root = canvas->gameObject();
    const Transform* above = root.transform().parent();
    // Starts at the parent, since RaycastIn checks the groups on the canvas's own object itself.
    if (above && !CanvasGroup::BlocksRaycastsAt(above->gameObject())) continue;
    if (GameObject* hit = RaycastIn(root, screenPoint, true)) return hit;
  }
  return nullptr;
}

// Depth first from the top of the drawing order down: last child first, children before
// their parent.
GameObject* EventSystem::RaycastIn(GameObject& node, glm::vec2 point, bool canvasRoot) {
  if (!node.activeInHierarchy()) return nullptr;
  bool target = false;
  for (const auto& c : node.components()) {
    Component* component = c.get();
    // A nested canvas has its own entry in `canvases_`; searching it here too would ignore its
    // sorting order.
    if (!canvasRoot && dynamic_cast<Canvas*>(component)) return nullptr;  // a canvas of its own
    if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
      // Ends the whole branch, children included, so the pointer falls through to whatever lies
      // beneath.
      if (group->enabled() && !group->blocksRaycasts) return nullptr;
    } else if (auto* image = dynamic_cast<Image*>(component)) {
      // Only noted for now, because a child drawn over this object must get the hit first.
      target = target || (image->raycastTarget && image->isActiveAndEnabled());
    } else if (auto* text = dynamic_cast<Text*>(component)) {
      target = target || (text->raycastTarget && text->isActiveAndEnabled());
    }
  }
  const auto& children = node.transform().children();
  // Counts down safely with an unsigned index: three children give 2, 1, 0, and none gives no
  // pass. Children are tried even if the point is outside this object's own rectangle, as they may
  // reach beyond it.
  for (size_t i = children.size(); i-- > 0;) {
    if (GameObject* hit = RaycastIn(children[i]->gameObject(), point, false)) return hit;
  }
  if (target) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (rect && rect->ContainsScreenPoint(point)) return &node;
  }
  return nullptr;
}

Button* EventSystem::ButtonAt(glm::vec2 screenPoint) {
  GameObject* hit = Raycast(screenPoint);
  for (const Transform* t = hit ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* button = dynamic_cast<Button*>(c.get());
      // Interactability is not asked here. A button that is switched off still takes the press,
      // which Click then ignores, instead of passing it to a button further up.
      if (button && button->isActiveAndEnabled()) return button;
    }
  }
  return nullptr;
}

void EventSystem::OnFrameStart() {
  const Input::State& s = input_.state();
  auto press = [&] { pressed_ = ButtonAt(s.pressPosition); };
  auto release = [&] {
    Button* pressed = pressed_.get();
    // Cleared before Click runs listeners, so no press is left over whatever they do. `pressed` is
    // null when nothing was pressed or the button is gone.
    pressed_.Reset();
    if (pressed && ButtonAt(s.pointerPosition) == pressed) pressed->Click();
  };
  if (s.pointerUp && s.pointer) {
    // Released an earlier press and pressed again, all within this frame.
    release();
    if (s.pointerDown) press();
  } else {
    // A down and up here form a tap within one frame, so the press must set `pressed_` before the
    // release compares against it.
    if (s.pointerDown) press();
    if (s.pointerUp) release();
  }
}

}  // namespace clinic
