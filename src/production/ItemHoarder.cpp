#include "production/ItemHoarder.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "workers/WorkerData.h"

namespace clinic {

GridSpace ItemHoarder::BuildSpace() const {
  // The corner is offset in world axes while the cells follow the node's turn: the grid is
  // centred on the node only while the node is not turned about the vertical.
  const glm::vec3 topLeft(-size.x * static_cast<float>(cellsCount.x) * 0.5f, 0.0f,
                          size.z * static_cast<float>(cellsCount.z) * 0.5f);
  return GridSpace(topLeft, cellsCount, size, transform().rotation(), stepAmount);
}

void ItemHoarder::Awake() {
  items_.clear();
  space_ = BuildSpace();
  workerStand_[0] = transform().position() + workerLocalPos;
}

void ItemHoarder::Initiate() {
  if (ignoreWorker || initiated_) return;
  initiated_ = true;
  switch (hoarderType) {
    case HoarderType::Factory:
      WorkerData::AddActiveFactory(*this);
      break;
    case HoarderType::Shelf:
      WorkerData::AddActiveShelf(*this);
      break;
    case HoarderType::Provider:
      WorkerData::AddProvider(*this);
      break;
  }
}

glm::vec3 ItemHoarder::forward() const { return transform().forward(); }

glm::vec3 ItemHoarder::GetPos() const { return transform().position() + space_.GetPos(ItemCount()); }

bool ItemHoarder::AddItem(ItemTransfer& item, bool move, float speedMult) {
  if (!HasSpace()) return false;
  const glm::vec3 pos = GetPos();
  items_.push_back(Ref<ItemTransfer>(&item));
  if (move) {
    ItemTutorialAddEvent.Invoke();
    item.Goto([pos] { return pos; },
              [self = Ref<ItemHoarder>(this)](ItemTransfer& arrived) {
                if (ItemHoarder* pile = self.get()) pile->Arrived(arrived);
              },
              forward(), speedMult);
  } else {
    item.transform().SetRotation(Maths::LookRotation(forward(), glm::vec3(0.0f, 1.0f, 0.0f)));
    item.transform().SetPosition(pos);
    ItemAddEvent.Invoke();
  }
  return true;
}

void ItemHoarder::Arrived(ItemTransfer& item) {
  // An item taken out while it was still on its way never reached this pile.
  const bool held = std::any_of(items_.begin(), items_.end(), [&](const Ref<ItemTransfer>& r) { return r == &item; });
  if (held) ItemAddEvent.Invoke();
}

ItemTransfer* ItemHoarder::UseItem() {
  if (!hasItem(1)) return nullptr;
  ItemTransfer* top = items_.back().get();
  items_.pop_back();
  ItemUseEvent.Invoke();
  return top;
}

}  // namespace clinic
