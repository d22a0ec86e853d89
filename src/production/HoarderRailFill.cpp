/*
 * Runs a conveyor that keeps the pile at its end stocked. Initiate measures the rail, fills the
 * pile and schedules Produce, which puts new items into onRailItems_; Update moves those and takes
 * each out of the list once the pile accepts it. Update does nothing until Unlock(true) has set
 * isActive_, so calling Initiate alone makes items but leaves them standing at the start.
 */
#include "production/HoarderRailFill.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/ItemType.h"
#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/base/ContentError.h"
#include "platform/base/Maths.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"
#include "production/MaterialTiling.h"

namespace clinic {
namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

ItemTransfer* DropOf(const ItemHoarder& pile) { return pile.type ? pile.type->Drop.get() : nullptr; }

}  // namespace

glm::vec3 HoarderRailFill::StartPos() const {
  const Transform* start = railstartPoint.get();
  return start ? start->position() : transform().position();
}

void HoarderRailFill::Unlock(bool unlock) {
  isActive_ = unlock;
  for (const Ref<GameObject>& shown : ActiveObjects) {
    if (GameObject* o = shown.get()) o->SetActive(unlock);
  }
  if (unlock) Initiate();
}

void HoarderRailFill::Initiate() {
  if (initiated_) return;
  initiated_ = true;
  // A rate of 0 or less would bring one item and no more; a speed of 0 or less, none ever.
  if (!(SpawnRate > 0.0f)) ContentError::Report(gameObject().name(), "SpawnRate must be > 0 (seconds an item)");
  if (!(railSpeed > 0.0f)) ContentError::Report(gameObject().name(), "railSpeed must be > 0 (units a second)");
  const Transform* end = railEndPoint.get();
  const glm::vec3 rail = (end ? end->position() : StartPos()) - StartPos();
  // Kept squared so that Update can compare it with a squared distance without a root: a rail of 6
  // units gives 36. Without an end point it is 0, and an item counts as arrived on its first step.
  railLengthSqr_ = glm::dot(rail, rail);
  railDir_ = Maths::Normalize(rail);
  if (MaterialTiling* belt = railTile.get()) belt->Lock(true);
  onRailItems_.clear();
  if (ItemHoarder* pile = hoarder.get()) {
    pile->Initiate();
    if (ItemTransfer* drop = DropOf(*pile)) {
      for (int free = pile->FreeSpace(); free > 0; --free) {
        ItemTransfer* item = drop->Create(transform().position(), kWorldForward);
        if (!item) break;
        if (!pile->AddItem(*item, false, 1.0f)) {
          item->gameObject().SetActive(false);
          break;
        }
      }
    }
  }
  InvokeRepeating("Produce", SpawnRate, SpawnRate);
}

// Capacity 8 with 5 in the pile and 2 on the rail makes one more; with 3 on the rail it makes
// none. The pile counts an item from acceptance, so the hand-over in Update moves it from one
// count to the other.
void HoarderRailFill::Produce() {
  ItemHoarder* pile = hoarder.get();
  if (!pile) return;
  // Room for one more once everything already travelling has arrived.
  if (pile->FreeSpace() - static_cast<int>(onRailItems_.size()) <= 0) return;
  ItemTransfer* drop = DropOf(*pile);
  if (!drop) return;
  if (ItemTransfer* item = drop->Create(StartPos(), kWorldForward)) onRailItems_.push_back(Ref<ItemTransfer>(item));
}

void HoarderRailFill::Update() {
  if (!isActive_) return;
  // An item sent home some other way travels no more.
  std::erase_if(onRailItems_, [](const Ref<ItemTransfer>& r) {
    const ItemTransfer* item = r.get();
    return !item || !item->gameObject().activeInHierarchy();
  });

  // Taken before the move below, so the belt stops on the update after the last item is handed
  // over. An item waiting at the end still keeps it running.
  const bool empty = onRailItems_.empty();
  if (MaterialTiling* belt = railTile.get()) belt->Lock(empty);
  if (Animation* machine = FactoryAnim.get()) {
    if (empty && machine->isPlaying()) machine->Stop();
    if (!empty && !machine->isPlaying()) machine->Play();
  }

  ItemHoarder* pile = hoarder.get();
  const glm::vec3 start = StartPos();
  const glm::vec3 step = railDir_ * railSpeed * Time::deltaTime();
  // The index moves on only past items that stay; an erase shifts the next one into the same slot.
  for (size_t i = 0; i < onRailItems_.size();) {
    ItemTransfer& item = *onRailItems_[i];
    glm::vec3 at = item.transform().position() + step;
    const glm::vec3 along = at - start;
    if (glm::dot(along, along) < railLengthSqr_) {
      item.transform().SetPosition(at);
      ++i;
      continue;
    }
    // At the end: into the pile, or waiting right there until the pile takes it.
    const Transform* end = railEndPoint.get();
    // Snapping back on each update keeps a waiting item from creeping past the end one step at a
    // time.
    item.transform().SetPosition(end ? end->position() : at);
    if (pile && pile->AddItem(item, true, 1.0f)) {
      onRailItems_.erase(onRailItems_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace clinic
