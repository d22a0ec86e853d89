#pragma once

namespace clinic {

// The progress of work the engine finishes later, such as loading a scene.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }

 private:
  friend class Engine;
  bool done_ = false;
};

}  // namespace clinic
