// A car built from a template: the parts find each other and it drives.
#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Template.h"
#include "engine/vehicles/FlipControl.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/StuntDetector.h"

namespace engine::test {

// Points the process-wide content root at the tests' own folder for the length of one test, so the
// relative template path resolves there, and puts the earlier root back in the destructor. The
// test then checks the links between the parts before any step has run, and only afterwards lets
// the car settle and drive.
class VehicleContentTest : public VehicleTest {
 protected:
  VehicleContentTest() : saved(ContentRoot::Path()) {
    ContentRoot::Set(SANDTOWN_SOURCE_DIR "/tests/engine/vehicles/content");
  }
  ~VehicleContentTest() override { ContentRoot::Set(saved); }
  std::string saved;
};

TEST_F(VehicleContentTest, ATemplateCarFindsItsPartsAndDrives) {
  LogCapture log;
  TemplateRef car = Template::Load("templates/car.json");
  // Everything below goes through this template, so the test stops here and prints the captured
  // log, which can say why the load failed.
  ASSERT_TRUE(car && car->prototype()) << ::testing::PrintToString(log.Lines());
  SceneObject* copy = car->Instantiate(Vec3(0, 0.9f, 0), Quat(1, 0, 0, 0));
  auto* vehicle = copy->GetComponent<VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->rigidBody, copy->GetComponent<RigidBody>());
  EXPECT_EQ(vehicle->crashSource, copy->GetComponent<AudioSource>());
  ASSERT_NE(vehicle->Engine(), nullptr);
  EXPECT_EQ(vehicle->Hover(), nullptr);
  EXPECT_EQ(vehicle->wheels.size(), 4u);
  EXPECT_EQ(vehicle->Engine()->engineSound->name(), "EngineSound");
  EXPECT_EQ(vehicle->cameraDistance, 1.5f);
  EXPECT_FALSE(copy->GetComponent<StuntDetector>()->enabled());
  EXPECT_EQ(copy->GetComponent<StuntDetector>()->driftLabel, "Slide");
  Seconds(1);
  EXPECT_EQ(vehicle->GroundedWheelCount(), 4);  // the tyres' triggers do not hold the car up
  EXPECT_EQ(copy->GetComponent<FlipControl>()->rotationCorrectionStore, Vec3(3, 1, 5));
  vehicle->SetAccelerate(1);
  Seconds(3);
  EXPECT_GT(vehicle->ForwardSpeed(), 8);
  // Leaving off the first letter catches both "Error" and "error".
  EXPECT_EQ(log.Count("rror"), 0) << ::testing::PrintToString(log.Lines());
}

}  // namespace engine::test
