/*
 * Finds an area's row by scanning kAreas in order.
 */
#include "content/Tuning.h"

#include "platform/base/ContentError.h"

namespace clinic::content {

AreaTuning AreaNumbers(std::string_view id) {
  for (const AreaTuning& row : kAreas) {
    if (row.id == id) return row;
  }
  ContentError::Report(id, "has no row in the area tuning (kAreas in Tuning.h)");
  // The fallback row only views the caller's `id`, whose text must outlive it.
  return AreaTuning{id, glm::vec3(0.0f), {}, 0};
}

}  // namespace clinic::content
