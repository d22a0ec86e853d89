#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace clinic {

// An authored list of calls: each names a target object, one of its registered methods,
// and the method's authored argument. Copying the list with its object (instantiation)
// redirects targets inside the copied tree to the copies. A call whose target is gone is
// skipped; one naming a method the target does not declare is a content error, reported
// and skipped.
class CallList {
 public:
  struct Call {
    Ref<Object> target;
    std::string method;
    MethodArg arg;
  };

  void Add(Object& target, std::string method, MethodArg arg = {}) {
    calls_.push_back(Call{Ref<Object>(&target), std::move(method), std::move(arg)});
  }
  void Clear() { calls_.clear(); }
  size_t size() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  const std::vector<Call>& calls() const { return calls_; }

  void Invoke() const {
    for (size_t i = 0; i < calls_.size(); ++i) {
      const Call& call = calls_[i];
      Object* target = call.target.get();
      if (!target) continue;
      if (const MethodTable::Method* m = target->Methods().Find(call.method)) {
        m->invoke(*target, call.arg);
      } else {
        ReportUnknown(*target, call.method);
      }
    }
  }

 private:
  static void ReportUnknown(const Object& target, const std::string& method);

  std::vector<Call> calls_;
};

}  // namespace clinic
