#include "platform/base/Statics.h"

#include <vector>

namespace clinic {
namespace {
std::vector<Statics::ResetFn>& Registry() {
  static std::vector<Statics::ResetFn> fns;
  return fns;
}
}  // namespace

bool Statics::Register(ResetFn fn) {
  Registry().push_back(fn);
  return true;
}

void Statics::ResetAll() {
  for (ResetFn fn : Registry()) fn();
}

}  // namespace clinic
