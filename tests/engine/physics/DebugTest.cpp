/*
 * Walks a mover into a 0.6 high wall and prints its position and flags after each step.
 */
#include "PhysicsFixture.h"
#include <cstdio>
namespace engine::test {
TEST_F(PhysicsTest, DebugWall) {
  Ground();
  auto* mover = Object("Player", Vec3(5, 1.1f, 0))->AddComponent<CapsuleMover>();
  Box("Wall", Vec3(5, 0.3f, 3), Vec3(4, 0.6f, 2));
  for (int i = 0; i < 40; ++i) {
    // The first three steps only pull down, so it lands before walking.
    auto f = mover->Move(Vec3(0, -0.2f, 0.1f * (i >= 3)));
    Steps(1);
    Vec3 p = mover->transform().position();
    printf("%d: %.3f %.3f %.3f flags %d\n", i, p.x, p.y, p.z, (int)f);
  }
}
}
