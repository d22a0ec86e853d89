#include "tutorial/TrashSpawnBlock.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void TrashSpawnBlock::Awake() {
  if (!canSpawn) ContentError::Report(gameObject().name(), "a spawn block without its switch (canSpawn)");
}

void TrashSpawnBlock::Set(bool value) {
  if (canSpawn) canSpawn->SetValue(value);
}

// The tutorial manager prepares its unfinished steps before this first frame; one it did
// not prepare was done already.
void TrashSpawnBlock::Start() {
  if (!prepared()) Set(true);
}

void TrashSpawnBlock::Prepare() { Set(false); }

void TrashSpawnBlock::Targeted() {
  RaiseStart();
  Set(true);
  RaiseComplete();
}

void TrashSpawnBlock::OnDestroy() { Set(true); }

}  // namespace clinic
