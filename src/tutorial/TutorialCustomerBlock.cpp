#include "tutorial/TutorialCustomerBlock.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void TutorialCustomerBlock::Awake() {
  if (!spawnCustomer) ContentError::Report(gameObject().name(), "a spawn block without its switch (spawnCustomer)");
}

void TutorialCustomerBlock::Set(bool value) {
  if (spawnCustomer) spawnCustomer->SetValue(value);
}

// The tutorial manager prepares its unfinished steps before this first frame; one it did
// not prepare was done already.
void TutorialCustomerBlock::Start() {
  if (!prepared()) Set(true);
}

void TutorialCustomerBlock::Prepare() { Set(false); }

void TutorialCustomerBlock::Targeted() {
  RaiseStart();
  Set(true);
  RaiseComplete();
}

void TutorialCustomerBlock::OnDestroy() { Set(true); }

}  // namespace clinic
