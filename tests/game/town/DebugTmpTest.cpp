/*
 * Prints, for seven ground points, whether the navigation mesh has each of areas 0, 3, 4 and 5
 * within 0.3, and where; each area is asked for alone through a one-bit mask.
 */
#include <gtest/gtest.h>
#include "TownFixture.h"
#include "engine/nav/NavArea.h"
namespace game::test {
TEST_F(TownTest, DebugAreas) {
  struct P { float x, z; };
  for (P p : {P{-63.5f, -120}, P{-66.5f, -120}, P{-63.5f, -116}, P{-90, -120}, P{-63.5f, -113}, P{-90, -90}, P{-90, -113.5f}}) {
    for (int area : {0, 3, 4, 5}) {
      engine::Vec3 hit;
      bool ok = nav->SamplePosition(engine::Vec3(p.x, 0.1f, p.z), 0.3f, 1 << area, hit);
      printf("(%g,%g) area %d: %d  hit %g %g %g\n", p.x, p.z, area, ok, hit.x, hit.y, hit.z);
    }
  }
}
}
