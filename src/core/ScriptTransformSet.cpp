/*
 * Publishes this node on Awake and clears the target on OnDestroy, whichever node it then holds.
 */
#include "core/ScriptTransformSet.h"

namespace clinic {

void ScriptTransformSet::Awake() {
  if (target) target->SetTransform(&transform());
}

void ScriptTransformSet::OnDestroy() {
  if (target) target->SetTransform(nullptr);
}

}  // namespace clinic
