#include "platform/scene/InvokeQueue.h"

#include <algorithm>
#include <cstddef>

#include "platform/scene/Component.h"
#include "platform/time/Time.h"

namespace clinic {

void InvokeQueue::Insert(const Call& call) {
  auto at = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  calls_.insert(at, call);
  ++call.owner->invokeCount_;
}

void InvokeQueue::Add(Component& owner, const MethodTable::Method& method, float delay, float repeatRate) {
  Insert(Call{&owner, &method, Time::timeAsDouble() + std::max(delay, 0.0f), repeatRate, nextSeq_++,
              Time::frameCount()});
}

void InvokeQueue::Cancel(const Component& owner) {
  if (owner.invokeCount_ == 0) return;
  std::erase_if(calls_, [&](const Call& c) {
    if (c.owner != &owner) return false;
    --c.owner->invokeCount_;
    return true;
  });
}

void InvokeQueue::Cancel(const Component& owner, std::string_view method) {
  if (owner.invokeCount_ == 0) return;
  std::erase_if(calls_, [&](const Call& c) {
    if (c.owner != &owner || c.method->name != method) return false;
    --c.owner->invokeCount_;
    return true;
  });
}

bool InvokeQueue::Has(const Component& owner) const { return owner.invokeCount_ > 0; }

bool InvokeQueue::Has(const Component& owner, std::string_view method) const {
  if (owner.invokeCount_ == 0) return false;
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == &owner && c.method->name == method; });
}

void InvokeQueue::RunDue() {
  const double now = Time::timeAsDouble();
  const uint64_t frame = Time::frameCount();
  // One at a time from the front: a call may schedule or cancel others, so the walk starts
  // over after each. A call scheduled this frame waits for the next one, and the due calls
  // behind it still run.
  size_t i = 0;
  while (i < calls_.size() && calls_[i].due <= now) {
    if (calls_[i].frame >= frame) {
      ++i;
      continue;
    }
    const Call call = calls_[i];
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
    --call.owner->invokeCount_;
    if (call.repeatRate > 0.0f) {
      Call next = call;
      next.due = call.due + call.repeatRate;
      next.seq = nextSeq_++;
      next.frame = frame;  // at most once a frame, however short the rate
      Insert(next);
    }
    call.method->invoke(*call.owner, MethodArg{});
  }
}

}  // namespace clinic
