/*
 * Turns a slot index into a position in a rotated box of cells, filling columns first, then rows,
 * then layers.
 */
#include "core/GridSpace.h"

#include <algorithm>
#include <cstdint>

namespace clinic {

// Cell counts are raised to at least 1, which keeps the divisions in GetPos away from zero.
GridSpace::GridSpace(glm::vec3 TopLeft, glm::ivec3 CellCount, glm::vec3 Size, glm::quat rot,
                     float Step)
    : topLeftCorner(TopLeft),
      Size(Size),
      CellCount(std::max(CellCount.x, 1), std::max(CellCount.y, 1), std::max(CellCount.z, 1)),
      right(rot * glm::vec3(1.0f, 0.0f, 0.0f)),
      back(rot * glm::vec3(0.0f, 0.0f, -1.0f)),
      up(rot * glm::vec3(0.0f, 1.0f, 0.0f)),
      stepAmount(Step) {
  // Half a cell sideways and back, so positions fall on cell centres and not on corners; height
  // gets no such offset.
  CornerOffset = right * Size.x * 0.5f + back * Size.z * 0.5f;
}

glm::vec3 GridSpace::GetPos(int Index) const {
  // 64-bit arithmetic: columns × rows may not fit an int for huge grids.
  const int64_t i = std::max(Index, 0);
  // With counts (3, 2, 2), index 7 gives column 1, row 0, layer 1; index 12 wraps round to the
  // first cell. Negative indexes count as 0.
  const int64_t x = CellCount.x;
  const int64_t y = CellCount.y;
  const int64_t z = CellCount.z;
  const float column = static_cast<float>(i % x);
  const float row = static_cast<float>((i / x) % z);
  const float layer = static_cast<float>((i / (x * z)) % y);
  return topLeftCorner + CornerOffset + right * (Size.x * column) + back * (Size.z * row) +
         up * (Size.y * layer) + up * (stepAmount * row);
}

glm::vec3 GridSpace::calculatePoint(glm::vec3 TopLeft, glm::ivec3 CellCount, glm::vec3 Size,
                                    glm::quat rot, float Step, int Index) {
  return GridSpace(TopLeft, CellCount, Size, rot, Step).GetPos(Index);
}

}  // namespace clinic
