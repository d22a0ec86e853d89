/*
 * Plans a shopping trip, then moves the customer through it shelf by shelf. PlanVisit fills
 * targetShelves and SetTargetShelf takes one entry at a time; OnReach subscribes to that shelf's
 * restocks and starts taking. Two counters drive the flow: pickedItemCount rises when an item
 * leaves the shelf and stops the taking, while pickedItemCount_UI rises when it lands and sends
 * the customer on. A zombie takes a separate path through CheckShelf_VIP and ends on a timer in
 * VIPStop.
 */
#include "customers/Behaviour_GetItem.h"

#include <algorithm>

#include "core/ItemType.h"
#include "customers/CustomerData.h"
#include "customers/CustomerGuider.h"
#include "customers/Emoji.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "platform/animation/Animator.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemShelf.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

namespace {
int PriceOf(const ItemShelf& shelf) {
  const ItemType* kind = shelf.Type();
  // A shelf without a type counts as free goods, adding 0 to the bill.
  return kind ? kind->Price : 0;
}
}  // namespace

std::string Behaviour_GetItem::CountText() const {
  if (isVIP) return "All!";
  return std::to_string(pickedItemCount_UI) + "/" + std::to_string(max);
}

void Behaviour_GetItem::StartTask() {
  // Drops a PlanVisit retry or a VIPStop still pending from an earlier visit.
  CancelInvoke();
  StopListening(shelfListen_);
  checking_ = false;
  targetShelves.clear();
  Items.clear();
  ReceptPrice = 0;
  currentShelf = Ref<ItemShelf>();
  // An emoji of an earlier visit may be showing over somebody else by now.
  if (!ShownEmoji()) spawnedEmoji = Ref<Emoji>();
  if (enterEmojies.empty()) {
    ShowBubble(true, true);
  } else if (GameObject* ui = UI.get()) {
    if (Transform* parent = ui->transform().parent()) parent->gameObject().SetActive(false);
  }
  PlanVisit();
}

void Behaviour_GetItem::FinishTask() {
  ShowBubble(false, false);
  Behaviour::FinishTask();
}

Transform& Behaviour_GetItem::EmojiBase() const {
  Transform* point = emojiPoint.get();
  return point ? *point : transform();
}

Emoji* Behaviour_GetItem::ShownEmoji() const {
  Emoji* e = spawnedEmoji.get();
  // An emoji may have been hidden or moved to another customer since it was spawned, so it counts
  // as ours only while it is active and still sits under our own base. StopEmoji relies on this so
  // as not to stop somebody else's.
  if (!e || !e->gameObject().activeSelf() || e->transform().parent() != &EmojiBase()) return nullptr;
  return e;
}

void Behaviour_GetItem::SpawnEmoji() {
  StopEmoji();
  if (enterEmojies.empty()) return;
  Emoji* pick = enterEmojies[static_cast<size_t>(Random::Range(0, static_cast<int>(enterEmojies.size())))].get();
  if (pick) spawnedEmoji = Ref<Emoji>(pick->Create(&EmojiBase(), true, nullptr));
}

void Behaviour_GetItem::StopEmoji() {
  if (Emoji* e = ShownEmoji()) e->Stop();
  spawnedEmoji = Ref<Emoji>();
}

void Behaviour_GetItem::ShowBubble(bool show, bool withParent) {
  GameObject* ui = UI.get();
  if (!ui) return;
  if (withParent) {
    if (Transform* parent = ui->transform().parent()) parent->gameObject().SetActive(show);
  }
  ui->SetActive(show);
}

void Behaviour_GetItem::RefreshBubble() {
  if (Text* t = count_txt.get()) t->text = CountText();
}

void Behaviour_GetItem::PlanVisit() {
  CustomerGuider* guide = CustomerGuider::instance.get();
  targetShelves.clear();
  // Reset here as well as in StartTask, because a retry runs this method again and the loop below
  // adds to the sum.
  ReceptPrice = 0;
  if (guide) {
    const int most = data ? data->CustomerRequiredFood() : CustomerData::MINFOODPICK;
    // The upper bound is exclusive, hence the + 1: with most at 6, want lies between 3 and 6.
    const int want = Random::Range(most / 2, most + 1);
    if (isVIP) {
      // The zombie's bill stays 0 in the plan; CheckShelf_VIP adds to it for each item taken.
      if (ItemShelf* shelf = guide->GetShelf()) targetShelves.emplace_back(shelf, 12);  // 12: no limit
    } else {
      selectedShelves.clear();
      int rest = std::max(want, CustomerData::MINFOODPICK);
      // A remainder of 1 is dropped because a shelf visit is planned for at least two items, so
      // the plan can fall one short of the wanted number.
      while (rest >= 2) {
        ItemShelf* shelf = guide->GetShelf(&selectedShelves);
        if (!shelf) break;
        const int m = std::min(rest, CustomerData::MAXFOODPERSHELF);
        // With m at 5 the count is 2 to 5. Taking 3 leaves 2, which the next shelf must fill
        // exactly; taking 4 leaves 1 and ends the loop.
        const int count = Random::Range(std::max(2, m - 3), m + 1);
        targetShelves.emplace_back(shelf, count);
        // The list goes to the guide with the next request, so it knows which shelves this plan
        // already uses.
        selectedShelves.push_back(Ref<ItemShelf>(shelf));
        ReceptPrice += count * PriceOf(*shelf);
        rest -= count;
      }
    }
  }
  if (targetShelves.empty()) {
    // Nowhere to shop yet: look again shortly instead of leaving empty-handed.
    Invoke("PlanVisit", kReplanDelay);
    return;
  }
  SetTargetShelf();
}

void Behaviour_GetItem::SetTargetShelf() {
  // Plans are kept of living shelves only.
  while (!targetShelves.empty() && !targetShelves.front().targetShelf) targetShelves.pop_front();
  if (targetShelves.empty()) {
    FinishTask();
    return;
  }
  // Copied, since pop_front destroys the entry in the queue.
  const CustomerPickData next = targetShelves.front();
  targetShelves.pop_front();
  ItemShelf* shelf = next.targetShelf.get();
  currentShelf = Ref<ItemShelf>(shelf);
  max = next.count;
  // Both counters start over for each shelf, while Items keeps growing across the whole visit.
  pickedItemCount = 0;
  pickedItemCount_UI = 0;
  if (Image* picture = icon.get()) {
    const ItemType* kind = shelf->Type();
    picture->sprite = Ref<const Sprite>(kind ? kind->Icon : nullptr);
  }
  RefreshBubble();
  if (NavmeshMovement* mover = motor()) {
    mover->Move(shelf->getStandPoint(), [this] { OnReach(); });
  } else {
    OnReach();
  }
}

void Behaviour_GetItem::OnReach() {
  ItemShelf* shelf = currentShelf.get();
  // The shelf went away during the walk, so the customer moves on to the next planned one.
  if (!shelf) {
    SetTargetShelf();
    return;
  }
  StopListening(shelfListen_);
  ShowBubble(true, true);
  StopEmoji();
  if (isVIP) {
    shelfListen_ = Listen(shelf->ShelfVIPUpdateEvent, &Behaviour_GetItem::CheckShelf_VIP);
    CheckShelf_VIP();
  } else {
    // Subscribes before the first check, so a restock that comes while the customer waits at an
    // empty shelf starts a new one.
    shelfListen_ = Listen(shelf->ShelfUpdateEvent, &Behaviour_GetItem::CheckShelf);
    CheckShelf();
  }
}

void Behaviour_GetItem::CheckShelf() {
  if (checking_) return;  // a restock while the check runs changes nothing
  // Stays set until ShelfCheck ends; a second routine running beside the first would take items at
  // twice the pickRate.
  checking_ = true;
  StartRoutine(ShelfCheck());
}

Routine Behaviour_GetItem::ShelfCheck() {
  co_await WaitSeconds{pickRate};
  while (true) {
    // Looked up again after each wait, because the shelf may have gone or been emptied by then.
    ItemShelf* shelf = currentShelf.get();
    if (!shelf || !shelf->hasItem() || pickedItemCount >= max) break;  // empty: the next restock calls again
    Take(*shelf);
    if (pickedItemCount >= max) {
      // Enough is taken, but the customer stays until the last item lands; ItemReach then picks
      // the next shelf.
      StopListening(shelfListen_);
      break;
    }
    co_await WaitSeconds{pickRate};
  }
  checking_ = false;
}

void Behaviour_GetItem::CheckShelf_VIP() {
  ItemShelf* shelf = currentShelf.get();
  if (!shelf) return;
  while (shelf->hasItem()) {
    const int before = pickedItemCount;
    Take(*shelf);
    // Without this check, a shelf that reports stock but hands nothing out would keep the loop
    // running forever.
    if (pickedItemCount == before) break;  // the shelf handed nothing out
    // Double price per item: three items at 10 add 60.
    ReceptPrice += 2 * PriceOf(*shelf);
  }
  // A single item starts no timer; the subscription stays open and the next restock comes back
  // here.
  if (pickedItemCount > 1) Invoke("VIPStop", kVIPStopDelay);
}

void Behaviour_GetItem::VIPStop() {
  // Clears any VIPStop still queued by a further restock, which would otherwise finish the step a
  // second time.
  CancelInvoke();
  StopListening(shelfListen_);
  FinishTask();
}

Transform& Behaviour_GetItem::StackBase() {
  Transform* base = stackPoint.get();
  return base ? *base : transform();
}

void Behaviour_GetItem::Take(ItemShelf& shelf) {
  ItemTransfer* item = shelf.GetItem();
  if (!item) return;
  // The height comes from the stack size before this item is added: with two items carried and a
  // distance of 0.25, the third flies to 0.5 above the base.
  const float height = static_cast<float>(Items.size()) * stackDistance;
  const Ref<Transform> base(&StackBase());
  const Ref<Behaviour_GetItem> self(this);
  item->Goto(
      [base, height] {
        const Transform* t = base.get();
        return t ? t->position() + glm::vec3(0.0f, height, 0.0f) : glm::vec3(0.0f);
      },
      [self](ItemTransfer& landed) {
        if (Behaviour_GetItem* me = self.get()) me->ItemReach(landed);
      },
      base->forward(), 1.0f);
  Items.push_back(Ref<ItemTransfer>(item));
  // Counted at the moment of taking, so items still in the air already count against max and
  // ShelfCheck does not take too many.
  pickedItemCount += 1;
}

void Behaviour_GetItem::ItemReach(ItemTransfer& item) {
  // An item that lands after the customer was deactivated is ignored, so it cannot set off another
  // walk.
  if (!gameObject().activeInHierarchy()) return;
  item.transform().SetParent(&StackBase(), true);
  item.SetAlternateRot(true);
  pickedItemCount_UI += 1;
  RefreshBubble();
  if (NavmeshMovement* mover = motor()) {
    if (Animator* anim = mover->Anim.get()) anim->SetBool("Hold", true);
  }
  // Waiting for the last landing means no item of this shelf is still in flight when
  // SetTargetShelf resets the counters. A zombie leaves through VIPStop instead.
  if (!isVIP && pickedItemCount_UI >= max) SetTargetShelf();
}

}  // namespace clinic
