/*
 * Runs a step on two separate counts, materials added to a factory's pile and products it makes.
 * Targeted subscribes to both events. Enough material only turns the pointer off, through
 * MaterialsIn; it is the product count in onProduce that completes the step.
 */
#include "tutorial/CookTutorial.h"

#include "core/ItemType.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/ItemHoarder.h"

namespace clinic {

void CookTutorial::Awake() {
  const std::string& who = gameObject().name();
  if (!targetFactory) {
    ContentError::Report(who, "a cook step without its factory");
  } else if (!targetFactory->Material() || !targetFactory->Product()) {
    ContentError::Report(who, "a cook step's factory needs a material and a product pile");
  }
  if (requiredCount <= 0) ContentError::Report(who, "requiredCount must be at least 1");
}

glm::vec3 CookTutorial::BasePoint() const {
  const Factory* factory = targetFactory.get();
  const ItemHoarder* material = factory ? factory->Material() : nullptr;
  return material ? material->transform().position() : glm::vec3(0.0f);
}

// Without a product pile or an item kind the name is plain "Cook".
std::string CookTutorial::EventName() const {
  const Factory* factory = targetFactory.get();
  const ItemHoarder* product = factory ? factory->Product() : nullptr;
  const ItemType* kind = product ? product->type : nullptr;
  return "Cook" + (kind ? kind->name() : std::string());
}

void CookTutorial::Targeted() {
  Factory* factory = targetFactory.get();
  ItemHoarder* material = factory ? factory->Material() : nullptr;
  if (!factory || !material) return;
  StopListening(produceListen_);
  StopListening(dropListen_);
  produceListen_ = Listen(factory->ItemProduceEvent, &CookTutorial::onProduce);
  dropListen_ = Listen(material->ItemAddEvent, &CookTutorial::onDropMaterial);
  RaiseStart();
  // Material lying on the pile already counts: the player need not bring it again.
  if (dropedCount < material->ItemCount()) dropedCount = material->ItemCount();
  // With requiredCount 3 and 2 materials on the pile, dropedCount starts at 2 and the next add
  // calls MaterialsIn. The check follows RaiseStart, so switching the pointer off comes last.
  if (dropedCount >= requiredCount) MaterialsIn();
}

// Counts additions, not what lies on the pile now: material taken off again is not subtracted.
void CookTutorial::onDropMaterial() {
  dropedCount += 1;
  if (dropedCount >= requiredCount) MaterialsIn();
}

// Enough material is in: the line goes while the player waits for the products.
void CookTutorial::MaterialsIn() {
  StopListening(dropListen_);
  PointerActivation(false);
}

void CookTutorial::onProduce() {
  produceCount += 1;
  RaiseProgress();
  if (produceCount >= requiredCount) {
    StopListening(produceListen_);
    RaiseComplete();
  }
}

}  // namespace clinic
