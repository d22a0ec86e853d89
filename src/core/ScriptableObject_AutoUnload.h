#pragma once

#include "platform/scene/ScriptableObject.h"

namespace clinic {

// The base of shared assets whose contents are run-time state (published nodes, held
// items) rather than authored data.
class ScriptableObject_AutoUnload : public ScriptableObject {};

}  // namespace clinic
