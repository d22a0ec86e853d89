#include "tutorial/SwitchBlock.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void SwitchBlock::Awake() {
  if (!Switch()) ContentError::Report(gameObject().name(), "a block step without its switch");
}

void SwitchBlock::Set(bool value) {
  if (ScriptableBool* s = Switch()) s->SetValue(value);
}

// The tutorial manager prepares its unfinished steps before this first frame; one it did
// not prepare was done already.
void SwitchBlock::Start() {
  if (!prepared()) Set(true);
}

void SwitchBlock::Prepare() { Set(false); }

void SwitchBlock::Targeted() {
  RaiseStart();
  Set(true);
  RaiseComplete();
}

void SwitchBlock::OnDestroy() { Set(true); }

}  // namespace clinic
