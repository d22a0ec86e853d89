#include "platform/store/SaveQueue.h"

#include <algorithm>
#include <vector>

#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Every saver in it is alive: a saver leaves it when it is destroyed.
std::vector<SaveQueue::Saver*>& Queued() {
  // Never destroyed, so savers that outlive it at exit can still leave it.
  static auto* queued = new std::vector<SaveQueue::Saver*>();
  return *queued;
}

}  // namespace

SaveQueue::Saver::~Saver() {
  if (queued_) Cancel(*this);
}

void SaveQueue::Queue(Saver& saver) {
  if (saver.queued_) return;
  saver.queued_ = true;
  Queued().push_back(&saver);
}

void SaveQueue::Cancel(Saver& saver) {
  if (!saver.queued_) return;
  saver.queued_ = false;
  // The slot is emptied, not erased: a flush may be walking the queue.
  std::vector<Saver*>& queued = Queued();
  const auto at = std::find(queued.begin(), queued.end(), &saver);
  if (at != queued.end()) *at = nullptr;
}

void SaveQueue::Flush() {
  std::vector<Saver*>& queued = Queued();
  // A saver may queue itself (or another) again while writing: that waits for the next
  // flush. Index by position, as the vector may grow meanwhile.
  const std::size_t count = queued.size();
  for (std::size_t i = 0; i < count && i < queued.size(); ++i) {
    Saver* saver = queued[i];
    if (saver == nullptr) continue;
    queued[i] = nullptr;
    saver->queued_ = false;
    saver->WriteSaved();
  }
  std::erase(queued, nullptr);
}

std::size_t SaveQueue::Size() {
  return static_cast<std::size_t>(std::count_if(Queued().begin(), Queued().end(), [](Saver* s) { return s; }));
}

namespace {

void ResetSaveQueue() {
  std::vector<SaveQueue::Saver*> queued;
  queued.swap(Queued());
  for (SaveQueue::Saver* saver : queued) {
    if (saver != nullptr) SaveQueue::Cancel(*saver);
  }
}

[[maybe_unused]] const bool registered = Statics::Register(&ResetSaveQueue);

}  // namespace

}  // namespace clinic
