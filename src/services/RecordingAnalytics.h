#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/IAnalyticsClient.h"

namespace clinic {

// Keeps every event name in order: for tests and headless runs.
class RecordingAnalytics : public IAnalyticsClient {
 public:
  void DesignEvent(std::string_view name) override { events.emplace_back(name); }

  std::vector<std::string> events;
};

}  // namespace clinic
