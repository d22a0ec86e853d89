/*
 * Registers the reset of the shared sun pointer during static initialisation.
 */
#include "platform/render/Light.h"

#include "platform/base/Statics.h"

namespace clinic {
static const bool kLightReset = Statics::Register(&Light::ResetStatics);
}  // namespace clinic
