/*
 * Keeps each coroutine in a reusable slot and steps it from one wait to the next. Start runs the
 * first part at once; Resume then walks order_ and hands the entries that Due accepts to Run,
 * which ends in either Finish or a fresh suspend stamp. Finish marks the entry dead, but its slot
 * stays in order_ until Compact runs with no walk in progress, which resumeDepth_ tracks. The
 * generation in a handle tells a slot's present routine from earlier ones.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/time/Time.h"

namespace clinic {

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine) return {};
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(std::make_unique<Entry>());
  }
  Entry& e = *entries_[index];
  e.root = std::move(routine);
  e.wait = detail::RoutineWait{};
  e.root.handle().promise().wait = &e.wait;
  e.wait.resume = e.root.handle();
  e.owner = &owner;
  e.active = true;
  e.stopRequested = false;
  ++running_;
  ++owner.routineCount_;
  order_.push_back(index);
  // Taken before Run, since a routine that finishes in its first part bumps the generation; the
  // caller then holds a handle that already reads as not running.
  const RoutineHandle handle{index, e.generation};
  Run(index);
  return handle;
}

void RoutineScheduler::Run(uint32_t index) {
  Entry& e = *entries_[index];  // stays put while the routine starts others
  e.running = true;
  e.wait.kind = detail::WaitKind::None;
  e.wait.condition = nullptr;
  e.wait.resume.resume();
  e.running = false;
  if (e.wait.done || e.stopRequested) {
    Finish(index);
  } else {
    // A routine that waits again during pass 7 is stamped 7, so `stampRun < run` holds from pass 8
    // on.
    e.stampFrame = Time::frameCount();
    e.stampRun = run_;
  }
}

void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = *entries_[index];
  if (!e.active) return;
  e.active = false;
  --running_;
  // StopAll has already lowered the count where it cleared the owner, so a null owner must not be
  // counted twice.
  if (e.owner) --e.owner->routineCount_;
  e.owner = nullptr;
  ++e.generation;
  if (e.generation == 0) e.generation = 1;
  e.root = Routine{};  // destroys the frame, and with it any routine it was awaiting
  needsCompact_ = true;
  if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // A slot becomes reusable only as it leaves order_, so no index is listed twice.
  std::erase_if(order_, [this](uint32_t i) {
    if (entries_[i]->active) return false;
    freeSlots_.push_back(i);
    return true;
  });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle || handle.index >= entries_.size()) return;
  Entry& e = *entries_[handle.index];
  if (!e.active || e.generation != handle.generation) return;
  // A coroutine frame may not be destroyed while it executes, so Run finishes it after the next
  // suspension.
  if (e.running) {
    e.stopRequested = true;
  } else {
    Finish(handle.index);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.routineCount_ == 0) return;
  ++resumeDepth_;  // keep order_ stable while walking it
  for (size_t k = 0; k < order_.size(); ++k) {
    Entry& e = *entries_[order_[k]];
    if (!e.active || e.owner != &owner) continue;
    if (e.running) {
      // It ends when it next waits, and its owner may be destroyed before then (a routine
      // that destroys its own object): let go of the owner now.
      e.stopRequested = true;
      --owner.routineCount_;
      e.owner = nullptr;
    } else {
      Finish(order_[k]);
    }
  }
  --resumeDepth_;
  if (resumeDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.index >= entries_.size()) return false;
  const Entry& e = *entries_[handle.index];
  return e.active && e.generation == handle.generation && !e.stopRequested;
}

bool RoutineScheduler::Due(const Entry& e, Phase phase, uint64_t run) {
  if (!e.active || e.running || e.stopRequested) return false;
  // A wait stamped in frame 10 ends in frame 11 at the earliest, even one of zero seconds; the &&
  // order also keeps conditions from being called before then.
  const bool laterFrame = Time::frameCount() > e.stampFrame;
  switch (e.wait.kind) {
    case detail::WaitKind::PhysicsStep:
      return phase == Phase::PhysicsStep && e.stampRun < run;
    case detail::WaitKind::EndOfFrame:
      return phase == Phase::EndOfFrame && e.stampRun < run;
    case detail::WaitKind::NextFrame:
      return phase == Phase::Frame && laterFrame;
    case detail::WaitKind::Seconds:
      return phase == Phase::Frame && laterFrame && Time::timeAsDouble() >= e.wait.wakeTime;
    case detail::WaitKind::SecondsRealtime:
      return phase == Phase::Frame && laterFrame && Time::unscaledTimeAsDouble() >= e.wait.wakeTime;
    case detail::WaitKind::Until:
      return phase == Phase::Frame && laterFrame && (*e.wait.condition)();
    case detail::WaitKind::While:
      return phase == Phase::Frame && laterFrame && !(*e.wait.condition)();
    case detail::WaitKind::None:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(Phase phase) {
  const uint64_t run = ++run_;
  ++resumeDepth_;
  const size_t n = order_.size();  // routines started during this pass wait for the next one
  for (size_t k = 0; k < n; ++k) {
    const uint32_t index = order_[k];
    if (Due(*entries_[index], phase, run)) Run(index);
  }
  --resumeDepth_;
  if (resumeDepth_ == 0) Compact();
}

}  // namespace clinic
