/*
 * Builds clips from curves and events, writes single keyed values to nodes, and delivers events by
 * method name. SetCurve keeps one curve per binding, and AddEvent keeps the events in time order
 * for the players that walk them. Send gathers its targets and the argument into its own buffers
 * before it calls a handler, since a handler may edit the clip or destroy components, even the one
 * that owns the sender.
 */
#include "platform/animation/AnimationClip.h"

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/ContentError.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/animation/IColorTarget.h"
#include "platform/animation/IFillTarget.h"
#include "platform/scene/Transform.h"

namespace clinic {

AnimationClip& AnimationClip::SetCurve(std::string path, Property property, AnimationCurve curve) {
  for (Curve& c : curves_) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return *this;
    }
  }
  curves_.push_back(Curve{std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string method, MethodArg arg) {
  // upper_bound gives the place after events of equal time: adding 0.5 to times 0.2, 0.5, 0.9
  // inserts just before 0.9.
  const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, AnimationEvent{time, std::move(method), std::move(arg)});
  return *this;
}

Transform* AnimationClip::ResolvePath(Transform& root, std::string_view path) {
  return path.empty() ? &root : root.Find(path);
}

void AnimationClip::Apply(Transform& node, Property property, float value) {
  switch (property) {
    case Property::Active:
      node.gameObject().SetActive(value > 0.5f);
      return;
    case Property::PositionX:
    case Property::PositionY:
    case Property::PositionZ: {
      glm::vec3 p = node.localPosition();
      // Relies on the X, Y and Z enumerators being consecutive: PositionY - PositionX = 1 picks
      // the y axis.
      p[static_cast<int>(property) - static_cast<int>(Property::PositionX)] = value;
      node.SetLocalPosition(p);
      return;
    }
    case Property::ScaleX:
    case Property::ScaleY:
    case Property::ScaleZ: {
      glm::vec3 s = node.localScale();
      s[static_cast<int>(property) - static_cast<int>(Property::ScaleX)] = value;
      node.SetLocalScale(s);
      return;
    }
    case Property::ColorR:
    case Property::ColorG:
    case Property::ColorB:
    case Property::ColorA: {
      IColorTarget* target = node.gameObject().GetComponent<IColorTarget>();
      if (!target) return;
      glm::vec4 c = target->GetColor();
      // The colour enumerators must likewise stay in R, G, B, A order; the other three channels
      // are written back as read.
      c[static_cast<int>(property) - static_cast<int>(Property::ColorR)] = value;
      target->SetColor(c);
      return;
    }
    case Property::Fill:
      if (IFillTarget* target = node.gameObject().GetComponent<IFillTarget>()) target->SetFill(value);
      return;
  }
}

bool AnimationEventSender::Send(GameObject& target, const AnimationEvent& event, Handle owner) {
  // A nested send would overwrite calls_ and the argument that the outer send is still using.
  if (busy_) return Object::Resolve(owner) != nullptr;
  // Everything the calls need is taken from `event` before the first call: a handler may
  // change the list the event lives in.
  busy_ = true;
  const MethodArg* arg = &arg_;
  if (const std::string* text = std::get_if<std::string>(&event.arg)) {
    std::get<std::string>(text_) = *text;
    arg = &text_;
  } else {
    arg_ = event.arg;
  }
  components_.clear();
  calls_.clear();
  target.GetComponents(components_);
  for (Component* c : components_) {
    // Held as a Ref, so a component destroyed by an earlier handler can be noticed and skipped
    // when its turn comes.
    if (const MethodTable::Method* m = c->Methods().Find(event.method)) calls_.push_back(Call{Ref<Component>(c), m});
  }
  if (calls_.empty()) {
    ContentError::Report(target.name(), "animation event \"" + event.method +
                                            "\": no component of the object declares a method of that name");
  }
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (Component* c = calls_[i].target.get()) calls_[i].method->invoke(*c, *arg);
    // Returns without clearing busy_, because that member is gone as well.
    if (!Object::Resolve(owner)) return false;  // this sender went with its owner
  }
  busy_ = false;
  return true;
}

}  // namespace clinic
