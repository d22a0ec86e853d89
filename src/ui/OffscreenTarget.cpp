/*
 * Enabling and disabling add and remove the node through List, which looks the shared list up by
 * name when `targets` is empty and keeps what it finds.
 */
#include "ui/OffscreenTarget.h"

#include "platform/scene/AssetRegistry.h"
#include "ui/OffscreenTargets.h"

namespace clinic {

ScriptableTransformList* OffscreenTarget::List() {
  if (!targets) targets = AssetRegistry::Instance().Find<ScriptableTransformList>(OffscreenTargets::kListName);
  return targets;
}

void OffscreenTarget::OnEnable() {
  if (ScriptableTransformList* list = List()) list->Add(&transform());
}

void OffscreenTarget::OnDisable() {
  if (ScriptableTransformList* list = List()) list->Remove(&transform());
}

}  // namespace clinic
