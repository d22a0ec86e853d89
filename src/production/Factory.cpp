/*
 * Runs a production cycle between two piles: StartProduction consumes material and sends one item
 * to the machine, Update counts the time, and Produce makes the product and schedules another
 * check. currentItem_ marks the factory busy, so the checks raised by pile events cannot start a
 * second cycle. Those events are only heard once Initiate has found both piles.
 */
#include "production/Factory.h"

#include <algorithm>

#include "core/ItemType.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"
#include "production/ItemShelf.h"

namespace clinic {

bool Factory::canProduce() const {
  const ItemHoarder* product = product_hoarder.get();
  const ItemHoarder* material = material_hoarder.get();
  // A resourcePerItem of 0 or less counts as 1, the same clamp StartProduction uses.
  return product && material && product->HasSpace() && material->hasItem(std::max(resourcePerItem, 1));
}

void Factory::Unlock(bool unlock) {
  if (GameObject* body = graphic.get()) body->SetActive(unlock);
  if (unlock) Initiate();
  if (unlockBool) unlockBool->SetValue(unlock);
}

void Factory::Initiate() {
  if (initiated_) return;  // bought once per run: a second unlock must not subscribe twice
  ItemHoarder* material = material_hoarder.get();
  ItemHoarder* product = product_hoarder.get();
  // Returns before initiated_ is set, so a later unlock can try again.
  if (!material || !product) return;
  initiated_ = true;
  material->Initiate();
  product->Initiate();
  if (ItemShelf* shelf = connectedShelf.get()) ItemShelf::OfferToCustomers(*shelf);
  Listen(product->ItemUseEvent, &Factory::CheckProduction);
  Listen(material->ItemAddEvent, &Factory::CheckProduction);
  // Material may already lie in the pile, and no event would announce it.
  CheckProduction();
}

void Factory::CheckProduction() {
  if (canProduce() && !isProducing()) StartProduction();
}

void Factory::StartProduction() {
  ItemHoarder* material = material_hoarder.get();
  if (!material) return;
  const int count = std::max(resourcePerItem, 1);
  ItemTransfer* last = nullptr;
  for (int i = 0; i < count; ++i) {
    ItemTransfer* item = material->UseItem();
    if (!item) break;
    // With a count of 3, the first two items are switched off and the third flies to the machine.
    if (last) last->gameObject().SetActive(false);  // every consumed item but the last vanishes
    last = item;
  }
  if (!last) return;
  // Marks the factory busy from here, so the flight counts towards the production time.
  currentItem_ = Ref<ItemTransfer>(last);
  timer_ = 0.0f;
  Ref<Transform> point = producePoint;
  const glm::vec3 fallback = transform().position();
  const glm::vec3 forward = point ? point->forward() : transform().forward();
  // The goal is read anew through the reference; the position captured now serves if the point
  // disappears.
  last->Goto([point, fallback] { return point ? point->position() : fallback; },
             [self = Ref<Factory>(this)](ItemTransfer&) {
               // The landing may come after the factory is gone, hence the reference instead of a
               // raw this.
               if (Factory* factory = self.get()) factory->SetWorking(true);
             },
             forward, 1.0f);
}

void Factory::Update() {
  if (!isProducing()) return;
  // A multiplier of 2 finishes a 3 s product in 1.5 s.
  timer_ += Time::deltaTime() * speedMultiplier;
  if (timer_ >= produceDuration.Value()) Produce();
}

void Factory::Produce() {
  ItemProduceEvent.Invoke();
  ItemTransfer* material = currentItem_.get();
  const glm::vec3 at = material ? material->transform().position() : transform().position();
  // The factory is free from here on; the material pointer and its position were taken beforehand.
  currentItem_.Reset();
  if (material) material->gameObject().SetActive(false);
  SetWorking(false);
  ItemHoarder* product = product_hoarder.get();
  if (ItemType* kind = product ? product->type : nullptr; kind && kind->Drop) {
    ItemTransfer* made = kind->Drop->Create(at, glm::vec3(0.0f, 0.0f, 1.0f));
    if (made && !product->AddItem(*made, true, 0.5f)) made->gameObject().SetActive(false);  // never stranded
  }
  // Material that arrived during production raised events that were ignored as busy, so this check
  // picks it up.
  Invoke("CheckProduction", 0.2f);
}

void Factory::SetWorking(bool working) {
  for (const Ref<Animator>& a : anim) {
    if (Animator* animator = a.get()) animator->SetBool("Working", working);
  }
}

}  // namespace clinic
