#pragma once

#include <string_view>

#include "services/IAnalyticsClient.h"

namespace clinic {

// The analytics client the game reports to. The app sets one at start-up; without one the
// events go nowhere. The statics reset forgets the client.
class Analytics {
 public:
  // The client must outlive its use here; nullptr stops reporting.
  static void SetClient(IAnalyticsClient* client);
  static IAnalyticsClient* Client();
  // Hands the event to the client, if there is one.
  static void DesignEvent(std::string_view name);

  static void ResetStatics();

 private:
  static inline IAnalyticsClient* client_ = nullptr;
};

}  // namespace clinic
