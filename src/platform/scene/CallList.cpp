/*
 * Reports a call whose method its target does not declare, under the game object's name for a
 * component and the target's own name otherwise.
 */
#include "platform/scene/CallList.h"

#include "platform/base/ContentError.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void CallList::ReportUnknown(const Object& target, const std::string& method) {
  const auto* component = dynamic_cast<const Component*>(&target);
  ContentError::Report(component ? component->gameObject().name() : target.name(),
                       "call list names \"" + method + "\", a method its target does not declare");
}

}  // namespace clinic
