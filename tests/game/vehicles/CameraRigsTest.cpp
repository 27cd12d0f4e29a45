// The camera rigs besides the chase camera: the mouse-look orbit that keeps
// its camera in front of walls, the camera the stick turns and pushes, and
// the helicopter's gliding camera.
#include <gtest/gtest.h>

#include "game/controls/CamMove.h"
#include "game/controls/CameraSmoothFollow.h"
#include "game/controls/CarCam.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

// With its camera pulled in or let out, the rig itself stays at z = 50; only the child's offset
// changes.
TEST_F(DrivingTest, TheOrbitRigPullsItsCameraInFrontOfAWallAndBackWhenClear) {
  engine::SceneObject* rig = world.CreateObject("Orbit");
  rig->transform().SetPosition({0, 2, 50});
  engine::SceneObject* cam = world.CreateObject("Cam");
  cam->transform().SetParent(&rig->transform(), false);
  cam->transform().SetLocalPosition({0, 0, -6});
  auto* orbit = rig->AddComponent<CarCam>();
  Run(0.2f);
  EXPECT_FALSE(orbit->viewBlocked);

  // The camera rests at z = 50 - 6 = 44, so a wall centred on 47 stands between it and the rig. At
  // 0.4 thick, its face towards the rig is at 47 + 0.2 = 47.2, the value checked below.
  engine::SceneObject* wall = Box("Wall", {0, 2, 47}, {10, 4, 0.4f});
  Run(1);
  EXPECT_TRUE(orbit->viewBlocked);
  EXPECT_NEAR(cam->transform().position().z, 47.2f, 0.3f);  // at the wall's near face

  world.DestroyImmediate(wall);
  Run(1.5f);
  EXPECT_FALSE(orbit->viewBlocked);
  // The local offset has to return to the -6 it began with, so the shortened distance must not
  // replace the resting one.
  EXPECT_NEAR(cam->transform().localPosition().z, -6, 0.05f);
}

TEST_F(DrivingTest, TheStickTurnsAndPushesTheMovingCamera) {
  engine::SceneObject* o = world.CreateObject("Mover");
  o->AddComponent<CamMove>();
  // One axis at a time: the push comes before any turn, so the whole distance lies along z and can
  // be read from that coordinate alone.
  engine::Input::SetAxis("Vertical", 1);
  Run(1);
  EXPECT_NEAR(o->transform().position().z, CamMove::kSpeed * 1, 0.1f);
  engine::Input::SetAxis("Vertical", 0);
  engine::Input::SetAxis("Horizontal", 1);
  Run(0.5f);
  EXPECT_NEAR(o->transform().eulerAngles().y, CamMove::kTurnRate * 0.5f, 1);
  // Axes are shared input state, so the stick is centred again rather than left held.
  engine::Input::SetAxis("Horizontal", 0);
}


// The point hangs at (0, 24, -12) in the world, while the rig is given no position of its own.
// From the origin that is about 26.8 units, so being more than 10 away after one step rules out a
// snap.
TEST_F(DrivingTest, TheHelicopterCameraGlidesToItsPointAndLooksAtTheBody) {
  engine::SceneObject* heli = world.CreateObject("Helicopter");
  heli->transform().SetPosition({0, 20, 0});
  engine::SceneObject* point = world.CreateObject("CamPoint");
  point->transform().SetParent(&heli->transform(), false);
  point->transform().SetLocalPosition({0, 4, -12});
  engine::SceneObject* rig = world.CreateObject("HeliCam");
  auto* follow = rig->AddComponent<CameraSmoothFollow>();
  follow->target = point;
  Step();
  float first = engine::math::Distance(rig->transform().position(), point->transform().position());
  EXPECT_GT(first, 10);  // a glide, not a jump
  Run(3);
  EXPECT_LT(engine::math::Distance(rig->transform().position(), point->transform().position()), 0.1f);
  Vec3 toBody = engine::math::Normalized(heli->transform().position() - rig->transform().position());
  // The rig looks at the body, not at the point it glides to; 0.999 allows an error of about 2.6
  // degrees.
  EXPECT_GT(glm::dot(rig->transform().forward(), toBody), 0.999f);
}

}  // namespace
}  // namespace game::test
