// The Stats target: figures that follow what is made and destroyed.
#include "ConsoleFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::test {
namespace {

class StatsTest : public ConsoleTest {
 protected:
  // Reads a figure the way a console user would. `std::stoi` throws when nothing numeric was
  // printed, which fails the test instead of passing as zero.
  int Figure(const std::string& field) { return std::stoi(Out("get Stats." + field)); }
};

TEST_F(StatsTest, CountsFollowWhatIsMadeAndDestroyed) {
  PhysicsWorld::Attach(world);
  Run({"frames 2"});
  // Later checks compare with these starting figures, so objects that the set-up itself makes do
  // not matter.
  const int objects = Figure("objects"), bodies = Figure("bodies"), pending = Figure("pending");
  std::vector<SceneObject*> crates;
  for (int i = 0; i < 3; ++i) {
    SceneObject* crate = world.CreateObject("Crate");
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<RigidBody>();
    crates.push_back(crate);
  }
  Gauge* gauge = world.CreateObject("Clock")->AddComponent<Gauge>();
  // A repeating call counts as one pending entry, however often it will run.
  gauge->InvokeRepeating("Hit", 1, 1);
  EXPECT_EQ(Figure("objects"), objects + 4);
  EXPECT_EQ(Figure("bodies"), bodies + 3);
  EXPECT_EQ(Figure("pending"), pending + 1);

  // This destroys a whole object and its body; the next line destroys only a component, so Clock
  // stays. Of the 4 objects made, 3 remain.
  world.Destroy(crates[0]);
  world.Destroy(gauge);  // its invocations end with it
  // The figures are read after a frame has run, once both destructions have taken effect.
  Run({"frames 1"});
  EXPECT_EQ(Figure("objects"), objects + 3);
  EXPECT_EQ(Figure("bodies"), bodies + 2);
  EXPECT_EQ(Figure("pending"), pending);
}

TEST_F(StatsTest, FrameTimesAndMemoryAreMeasured) {
  Run({"frames 5"});
  EXPECT_GT(std::stof(Out("get Stats.frameMs")), 0);
  // Rendering may measure as zero here, while a whole frame may not.
  EXPECT_GE(std::stof(Out("get Stats.renderMs")), 0);
  EXPECT_GT(std::stof(Out("get Stats.rssMB")), 1);  // at least the test program itself
  EXPECT_EQ(Figure("agents"), LiveCounts::agents);
}

}  // namespace
}  // namespace engine::test
