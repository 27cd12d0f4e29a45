// The walkable way between two points: its corners turn round obstacles, it
// ends as near as it gets to a point it cannot reach, and points off the mesh
// have no way.
#include <gtest/gtest.h>

#include <vector>

#include "NavFixture.h"

namespace engine::test {
namespace {

class NavPathTest : public NavTest {};

float Length(const std::vector<Vec3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

TEST_F(NavPathTest, TheWayTurnsRoundAWallAtItsCorners) {
  Slab(-15, -15, 15, 15, 0);
  Wall(-1, -8, 1, 8);
  world.Frame(kFrame);
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->CalculatePath({-8, 0, 0}, {8, 0, 0}, 2, kNavAllAreas, corners));
  ASSERT_GE(corners.size(), 3u);  // start, at least one corner past the wall, end
  EXPECT_LT(glm::distance(corners.front(), Vec3(-8, 0, 0)), 0.5f);
  EXPECT_LT(glm::distance(corners.back(), Vec3(8, 0, 0)), 0.5f);
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::abs(corners[i].z), 8) << "corner " << i;
  EXPECT_GT(Length(corners), 16 + 2);  // longer than the straight line through the wall

  ASSERT_TRUE(nav->CalculatePath({-8, 0, -12}, {8, 0, -12}, 2, kNavAllAreas, corners));
  EXPECT_EQ(corners.size(), 2u);  // in the open: straight there
}

TEST_F(NavPathTest, AnUnreachablePlaceGetsTheWayToTheNearestPointAndOffTheMeshNone) {
  Slab(-15, -15, -2, 15, 0);
  Slab(2, -15, 15, 15, 0);  // an island beyond a gap
  world.Frame(kFrame);
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->CalculatePath({-8, 0, 0}, {8, 0, 0}, 2, kNavAllAreas, corners));
  EXPECT_LT(corners.back().x, -1.5f);  // to the gap's edge, not across it
  EXPECT_FALSE(nav->CalculatePath({-8, 0, 0}, {60, 0, 0}, 2, kNavAllAreas, corners));
  EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace engine::test
