#pragma once

#include "core/FootingState.h"
#include "core/ScriptableValue.h"

namespace clinic {

// The shared footing of a character (what the footsteps sound like, for instance).
class Scriptable_FootingState : public AssetOf<Scriptable_FootingState, ScriptableValue<FootingState>> {};

}  // namespace clinic
