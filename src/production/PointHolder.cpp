#include "production/PointHolder.h"

#include "platform/base/Random.h"
#include "platform/scene/Transform.h"

namespace clinic {

void PointHolder::Start() { Build(); }

void PointHolder::Build() {
  if (built_) return;
  built_ = true;
  std::vector<glm::vec3> left;
  left.reserve(localposes.size());
  const glm::vec3 origin = transform().position();
  for (const glm::vec3& offset : localposes) left.push_back(origin + offset);
  while (!left.empty()) {
    const int pick = Random::Range(0, static_cast<int>(left.size()));
    availablePoses_.push_back(left[static_cast<size_t>(pick)]);
    left.erase(left.begin() + pick);
  }
}

glm::vec3 PointHolder::GetPos() {
  // Asked before its first frame (a customer sent there in the same frame): the order is
  // made now.
  Build();
  if (availablePoses_.empty()) return transform().position();
  const glm::vec3 next = availablePoses_.front();
  availablePoses_.pop_front();
  availablePoses_.push_back(next);
  return next;
}

}  // namespace clinic
