#pragma once

#include <vector>

#include "core/ScriptableTransformList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "ui/UITargeter.h"

namespace clinic {

// Hands out screen-edge arrows to the nodes of a shared list: a node added to `targets`
// takes the first free arrow, a node removed gives its arrow back to the end of the free
// list. Nodes already listed when the manager is made are taken at once.
//
// - More nodes than arrows: the extra ones wait, first come first served, and take an
//   arrow as one is given back.
// - A node listed twice has one arrow; it keeps it until its last entry is removed.
// - Removing a node without an arrow (never listed, or waiting) only drops it from the
//   waiting line.
// - A node destroyed while listed gives its arrow back within the frame, and its dead
//   entries are dropped from the list.
// The arrow shows the icon of the node's OffscreenTarget, when it has one.
class UITargetManager : public ComponentOf<UITargetManager> {
 public:
  struct Assigned {
    Ref<Transform> node;
    Ref<UITargeter> targeter;
  };

  // Authored.
  ScriptableTransformList* targets = nullptr;
  std::vector<Ref<UITargeter>> targetersList;  // the free arrows, first free first

  const std::vector<Assigned>& targeters_dic() const { return assigned_; }
  // The arrow pointing at `node`, or nullptr.
  UITargeter* TargeterOf(const Transform* node) const;
  size_t waiting() const { return waiting_.size(); }

  void Awake() override;
  void Update() override;

  void OnTargetAdd(Transform* node);
  void OnTargetRemove(Transform* node);

 private:
  void Give(Transform* node, UITargeter& targeter);
  void Free(size_t assignedIndex);
  void Prune();
  bool Listed(const Transform* node) const;

  Runtime<std::vector<Assigned>> assigned_;
  Runtime<std::vector<Ref<Transform>>> waiting_;
};

}  // namespace clinic
