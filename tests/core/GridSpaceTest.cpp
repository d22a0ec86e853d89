/*
 * Checks where GridSpace puts numbered slots: along a row, then into the rows behind, then into
 * the layers above. The Grid helper gives a box of 3 x 2 x 2 = 12 slots whose step, rotation and
 * corner vary by test. Expected positions are slot centres in x and z but the bottom of the cell
 * in y.
 */
#include "core/GridSpace.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Maths.h"

namespace clinic {
namespace {

// Compares each axis within 1e-5, since rotating and scaling floats rounds; the text names the
// failing case.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The identity: this constructor takes w first.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// 3 cells per row, 2 layers, 2 rows; cells 1 wide, 0.5 high, 1 deep; corner at the origin.
class GridSpaceTest : public ::testing::Test {
 protected:
  static GridSpace Grid(float step, glm::quat rot = kNoRotation, glm::vec3 corner = {0, 0, 0}) {
    return GridSpace(corner, {3, 2, 2}, {1.0f, 0.5f, 1.0f}, rot, step);
  }
};

TEST_F(GridSpaceTest, FillsRowsThenRowsBehindThenLayersAbove) {
  const GridSpace grid = Grid(0.0f);
  struct Case {
    int index;
    glm::vec3 expected;
  };
  // Slot 11 is 6 + 3 + 2: layer 1, row 1, cell 2. Index 20 wraps to 20 - 12 = 8, which is layer 1,
  // row 0, cell 2. Negative indices do not wrap backwards, so -1 is slot 0 and not slot 11.
  const Case cases[] = {
      {0, {0.5f, 0, -0.5f}},   {1, {1.5f, 0, -0.5f}},    {2, {2.5f, 0, -0.5f}},
      {3, {0.5f, 0, -1.5f}},   {5, {2.5f, 0, -1.5f}},    {6, {0.5f, 0.5f, -0.5f}},
      {11, {2.5f, 0.5f, -1.5f}},
      {12, {0.5f, 0, -0.5f}},  // past the last slot: back to the first layer
      {13, {1.5f, 0, -0.5f}},  {20, {2.5f, 0.5f, -0.5f}},
      {-1, {0.5f, 0, -0.5f}},  // negative: slot 0
      {-100, {0.5f, 0, -0.5f}},
  };
  for (const Case& c : cases) ExpectVecNear(grid.GetPos(c.index), c.expected, std::to_string(c.index));
}

TEST_F(GridSpaceTest, StepRaisesEachRowButNotEachLayer) {
  const GridSpace flat = Grid(0.0f);
  const GridSpace stairs = Grid(0.2f);
  struct Case {
    int index;
    float extraRise;
  };
  // Slot 3 is row 1, slot 6 is layer 1 row 0, slot 9 is layer 1 row 1.
  const Case cases[] = {{0, 0.0f}, {2, 0.0f}, {3, 0.2f}, {5, 0.2f}, {6, 0.0f}, {9, 0.2f}};
  // The rise starts over in each layer: slot 9 is 6 + 3, so it gets one step of 0.2 like slot 3.
  for (const Case& c : cases) {
    ExpectVecNear(stairs.GetPos(c.index), flat.GetPos(c.index) + glm::vec3(0, c.extraRise, 0),
                  std::to_string(c.index));
  }
}

TEST_F(GridSpaceTest, QuarterTurnLaysRowsAlongMinusXAndColumnsAlongMinusZ) {
  // +90° about y, clockwise seen from above.
  const GridSpace grid = Grid(0.0f, Maths::AngleAxis(90.0f, {0, 1, 0}), {10, 1, 5});
  ExpectVecNear(grid.right, {0, 0, -1}, "right");
  ExpectVecNear(grid.back, {-1, 0, 0}, "back");
  ExpectVecNear(grid.up, {0, 1, 0}, "up");
  // Half a cell along right plus half a cell along back. Added to the corner (10, 1, 5) it gives
  // slot 0 at (9.5, 1, 4.5).
  ExpectVecNear(grid.CornerOffset, {-0.5f, 0, -0.5f}, "corner offset");
  ExpectVecNear(grid.GetPos(0), {9.5f, 1, 4.5f}, "slot 0");
  ExpectVecNear(grid.GetPos(1) - grid.GetPos(0), {0, 0, -1}, "next column");
  ExpectVecNear(grid.GetPos(3) - grid.GetPos(0), {-1, 0, 0}, "next row");
  ExpectVecNear(grid.GetPos(6) - grid.GetPos(0), {0, 0.5f, 0}, "next layer");
}

TEST_F(GridSpaceTest, CalculatePointMatchesGrid) {
  const glm::quat rot = Maths::Euler({10, 35, -20});
  const glm::vec3 corner(-2, 3, 7);
  const GridSpace grid = Grid(0.3f, rot, corner);
  for (int i = -2; i < 30; ++i) {
    // An exact comparison, so both routes must round alike. The range covers negative indices and
    // more than two full turns of the 12 slots.
    EXPECT_EQ(GridSpace::calculatePoint(corner, {3, 2, 2}, {1.0f, 0.5f, 1.0f}, rot, 0.3f, i),
              grid.GetPos(i))
        << i;
  }
}

TEST_F(GridSpaceTest, CellCountsBelowOneActAsOne) {
  const GridSpace grid({1, 2, 3}, {0, -4, 0}, {2, 2, 2}, kNoRotation, 0.5f);
  EXPECT_EQ(grid.CellCount, glm::ivec3(1, 1, 1));
  // With a single cell every index is slot 0: x is 1 + 1, z is 3 - 1, and y stays 2 because row 0
  // gets no step.
  for (int i : {0, 1, 7}) ExpectVecNear(grid.GetPos(i), {2, 2, 2}, std::to_string(i));

  // One bad count does not disturb the others: 2 per row, 1 layer, 1 row.
  const GridSpace row({0, 0, 0}, {2, 0, -1}, {1, 1, 1}, kNoRotation, 0.0f);
  ExpectVecNear(row.GetPos(1), {1.5f, 0, -0.5f}, "second cell");
  ExpectVecNear(row.GetPos(2), {0.5f, 0, -0.5f}, "wraps");
}

}  // namespace
}  // namespace clinic
