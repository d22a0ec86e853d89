#pragma once

#include <string_view>

namespace clinic {

// Where the game's analytics events go: a file on the desktop, a list in tests.
class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  // A named moment of play (a tutorial step done, an area bought).
  virtual void DesignEvent(std::string_view name) = 0;
};

}  // namespace clinic
