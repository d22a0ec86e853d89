#pragma once

namespace clinic {

// A shared asset whose contents are kept in the preference store. The scene's load
// manager loads it when the scene is created and saves it on every save event.
class ILoadable {
 public:
  virtual ~ILoadable() = default;
  virtual void Load() = 0;
  virtual void Save() = 0;
};

}  // namespace clinic
