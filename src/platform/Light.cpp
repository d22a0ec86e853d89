/*
 * Registers Light::ResetStatics with Statics while the program's static objects are initialised.
 */
#include "platform/Light.h"

#include "platform/Statics.h"

namespace clinic {
static const bool kLightReset = Statics::Register(&Light::ResetStatics);
}  // namespace clinic
