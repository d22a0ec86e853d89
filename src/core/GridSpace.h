#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace clinic {

// Places numbered slots on a small rotated 3-D grid: storage piles and cash stacks put their
// n-th item at GetPos(n). Slots fill a row from left to right (along `right`), then the next
// row behind it (along `back`, raised by `stepAmount` per row like stairs), and when every
// row of a layer is full, the next layer above (along `up`). Indices past the last slot wrap
// round to the first layer. A negative index is placed at slot 0.
class GridSpace {
 public:
  // TopLeft: corner of slot 0's cell. CellCount: x = cells per row, y = layers, z = rows;
  // counts below 1 are treated as 1. Size: one cell's extent (x across a row, y per layer,
  // z per row). rot: the grid's orientation. Step: extra rise of each row along up.
  GridSpace(glm::vec3 TopLeft, glm::ivec3 CellCount, glm::vec3 Size, glm::quat rot, float Step);

  // Centre of slot Index.
  glm::vec3 GetPos(int Index) const;

  // The same as GridSpace(...).GetPos(Index), for previews without a grid object.
  static glm::vec3 calculatePoint(glm::vec3 TopLeft, glm::ivec3 CellCount, glm::vec3 Size,
                                  glm::quat rot, float Step, int Index);

  glm::vec3 topLeftCorner;
  glm::vec3 Size;
  glm::ivec3 CellCount;
  // From the corner to the centre of the first cell.
  glm::vec3 CornerOffset;
  // The grid's axes: along a row, toward the next row, toward the next layer.
  glm::vec3 right;
  glm::vec3 back;
  glm::vec3 up;
  float stepAmount;
};

}  // namespace clinic
