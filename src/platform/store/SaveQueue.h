#pragma once

#include <cstddef>

namespace clinic {

// The saved things that changed during a frame, written once at its end.
//
// Gameplay state kept in the preference store queues itself here whenever it changes. Just
// before the store commits (Prefs::Commit: at the end of every frame, and on pause, focus
// loss and quit) every queued saver writes its entries once, however often it changed, so
// a change reaches the file in the frame in which it happens and nothing unchanged is
// written. A saver that goes away while queued leaves the queue on its own; one that must
// keep its last change writes it before it goes (WriteSaved from its OnDestroy).
class SaveQueue {
 public:
  class Saver {
   public:
    // Writes the saver's changed entries into the store (Prefs::Set...).
    virtual void WriteSaved() = 0;
    bool saveQueued() const { return queued_; }

   protected:
    Saver() = default;
    // A copy (an instantiated template, an asset's snapshot) starts out of the queue.
    Saver(const Saver&) {}
    Saver& operator=(const Saver&) { return *this; }
    ~Saver();

   private:
    friend class SaveQueue;
    bool queued_ = false;
  };

  // Queues the saver for the end of this frame; queuing it again before then changes
  // nothing.
  static void Queue(Saver& saver);
  // Takes the saver out of the queue without writing.
  static void Cancel(Saver& saver);
  // Has every queued saver write, in the order they were queued, and empties the queue.
  static void Flush();
  static std::size_t Size();
};

}  // namespace clinic
