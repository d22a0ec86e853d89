/*
 * Forwards events through one static pointer, which it does not own or delete.
 */
#include "services/Analytics.h"

#include "platform/base/Statics.h"

namespace clinic {

// Exists for its initialiser, which registers the reset during static initialisation.
static const bool kAnalyticsReset = Statics::Register(&Analytics::ResetStatics);

void Analytics::SetClient(IAnalyticsClient* client) { client_ = client; }

IAnalyticsClient* Analytics::Client() { return client_; }

void Analytics::DesignEvent(std::string_view name) {
  if (client_) client_->DesignEvent(name);
}

void Analytics::ResetStatics() { client_ = nullptr; }

}  // namespace clinic
