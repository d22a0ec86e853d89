/*
 * Holds the process-wide event behind MainAnnounced and registers a reset that clears its
 * listeners.
 */
#include "core/ICameraTarget.h"

#include "platform/base/Statics.h"

namespace clinic {
namespace {
Event<ICameraTarget*> mainAnnounced;
const bool kMainAnnouncedReset = Statics::Register([] { mainAnnounced.Clear(); });
}  // namespace

Event<ICameraTarget*>& ICameraTarget::MainAnnounced() { return mainAnnounced; }

}  // namespace clinic
