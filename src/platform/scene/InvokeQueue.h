#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/MethodTable.h"

namespace clinic {

class Component;

// The delayed calls of one scene, kept in order of the time they are due (then of
// scheduling). Each names a registered method of its component.
class InvokeQueue {
 public:
  // `repeatRate` > 0 repeats the call at that interval; otherwise it runs once.
  void Add(Component& owner, const MethodTable::Method& method, float delay, float repeatRate);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, std::string_view method);
  bool Has(const Component& owner) const;
  bool Has(const Component& owner, std::string_view method) const;
  size_t size() const { return calls_.size(); }

  // Runs every call due by now that was scheduled in an earlier frame.
  void RunDue();

 private:
  struct Call {
    Component* owner;
    const MethodTable::Method* method;
    double due;
    float repeatRate;
    uint64_t seq;
    uint64_t frame;
  };
  void Insert(const Call& call);

  std::vector<Call> calls_;
  uint64_t nextSeq_ = 0;
};

}  // namespace clinic
