/*
 * Shares a limited set of arrows among the nodes of a shared list. An added node takes a free
 * arrow or joins a queue, and a removed or destroyed node gives its arrow to the head of that
 * queue. A targeter moves between targetersList and assigned_, and a node is never both assigned
 * and waiting.
 */
#include "ui/UITargetManager.h"

#include <algorithm>

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void UITargetManager::Awake() {
  // Comes before the list check, so that no arrow is left showing even without a list.
  for (const Ref<UITargeter>& t : targetersList) {
    if (UITargeter* targeter = t.get()) targeter->Deactive();
  }
  if (!targets) {
    ContentError::Report(gameObject().name(), "UITargetManager without a targets list: no arrows will show");
    return;
  }
  Listen(targets->OnValueAdd, &UITargetManager::OnTargetAdd);
  Listen(targets->OnValueRemoved, &UITargetManager::OnTargetRemove);
  // A copy, so that a change to Values during the loop cannot invalidate it.
  const std::vector<Ref<Transform>> already = targets->Values;
  for (const Ref<Transform>& node : already) {
    if (Transform* t = node.get()) OnTargetAdd(t);
  }
}

UITargeter* UITargetManager::TargeterOf(const Transform* node) const {
  for (const Assigned& a : assigned_) {
    // A destroyed node's reference reads as null, so a null argument must not be allowed to match
    // it.
    if (node && a.node.get() == node) return a.targeter.get();
  }
  return nullptr;
}

bool UITargetManager::Listed(const Transform* node) const {
  if (!targets) return false;
  return std::any_of(targets->Values.begin(), targets->Values.end(),
                     [node](const Ref<Transform>& r) { return r.get() == node; });
}

void UITargetManager::OnTargetAdd(Transform* node) {
  // A node listed twice still gets one arrow.
  if (!node || TargeterOf(node)) return;
  std::vector<Ref<Transform>>& waiting = waiting_;
  if (std::any_of(waiting.begin(), waiting.end(), [node](const Ref<Transform>& r) { return r.get() == node; })) return;
  // The first free arrow still alive.
  while (!targetersList.empty() && !targetersList.front()) targetersList.erase(targetersList.begin());
  if (targetersList.empty()) {
    waiting.push_back(Ref<Transform>(node));
    return;
  }
  UITargeter* targeter = targetersList.front().get();
  targetersList.erase(targetersList.begin());
  Give(node, *targeter);
}

void UITargetManager::Give(Transform* node, UITargeter& targeter) {
  targeter.Activate(node);
  assigned_.push_back(Assigned{Ref<Transform>(node), Ref<UITargeter>(&targeter)});
}

void UITargetManager::OnTargetRemove(Transform* node) {
  // Relies on the list dropping the entry before it raises the event; otherwise the node would
  // still be found here and keep its arrow.
  if (!node || Listed(node)) return;  // another entry of the node is still listed
  std::erase_if(static_cast<std::vector<Ref<Transform>>&>(waiting_), [node](const Ref<Transform>& r) { return !r || r.get() == node; });
  std::vector<Assigned>& assigned = assigned_;
  for (size_t i = 0; i < assigned.size(); ++i) {
    if (assigned[i].node.get() == node) {
      Free(i);
      return;
    }
  }
}

void UITargetManager::Free(size_t assignedIndex) {
  std::vector<Assigned>& assigned = assigned_;
  // Copied out first, because the erase below destroys the entry that holds it.
  Ref<UITargeter> targeter = assigned[assignedIndex].targeter;
  assigned.erase(assigned.begin() + static_cast<std::ptrdiff_t>(assignedIndex));
  UITargeter* t = targeter.get();
  // An arrow that was itself destroyed is simply dropped from circulation.
  if (!t) return;
  t->Deactive();
  // The longest-waiting node still alive takes the arrow straight away.
  std::vector<Ref<Transform>>& waiting = waiting_;
  std::erase_if(waiting, [](const Ref<Transform>& r) { return !r; });
  if (!waiting.empty()) {
    Transform* next = waiting.front().get();
    waiting.erase(waiting.begin());
    Give(next, *t);
    return;
  }
  targetersList.push_back(targeter);
}

void UITargetManager::Prune() {
  std::vector<Assigned>& assigned = assigned_;
  bool dead = false;
  // Runs backwards because Free erases entry i and may append a new one: the lower indices still
  // to be visited do not shift, and the appended entry holds a live node.
  for (size_t i = assigned.size(); i-- > 0;) {
    if (!assigned[i].node) {
      Free(i);
      dead = true;
    }
  }
  // Destroyed nodes are erased straight from the vector, which raises no removal event; their
  // arrows were already freed above.
  if (targets && dead) std::erase_if(targets->Values, [](const Ref<Transform>& r) { return !r; });
}

void UITargetManager::Update() { Prune(); }

}  // namespace clinic
