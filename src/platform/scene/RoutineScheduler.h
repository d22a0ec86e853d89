#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/time/Routine.h"

namespace clinic {

class Component;

// Runs the routines of one scene. Routines resume in the order they were started.
class RoutineScheduler {
 public:
  enum class Phase { PhysicsStep, Frame, EndOfFrame };

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine's first part now; keeps it if it did not finish.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return running_; }

  // Resumes every routine whose wait ends in this phase.
  void Resume(Phase phase);

 private:
  struct Entry {
    detail::RoutineWait wait;
    Routine root;
    Component* owner = nullptr;  // nullptr once stopped mid-run: the owner may go before it waits
    uint64_t stampFrame = 0;  // when it last suspended
    uint64_t stampRun = 0;
    uint32_t generation = 1;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
  };

  void Run(uint32_t index);
  void Finish(uint32_t index);
  void Compact();
  static bool Due(const Entry& e, Phase phase, uint64_t run);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<uint32_t> order_;      // active entries in start order
  std::vector<uint32_t> freeSlots_;
  uint64_t run_ = 0;                 // counts Resume passes
  size_t running_ = 0;
  int resumeDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace clinic
