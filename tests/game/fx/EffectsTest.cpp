/*
 * Checks the effects that need no day clip: swinging doors, explosions, spinners, the ambient
 * helicopter and the sky particles. The fixture's manager is made without an animator, and each
 * test hands it the objects it needs. Most call one manager method, then run frames for the
 * per-frame part to move things. Durations are in game time, so a slow motion stretches them, as
 * the spinner test uses.
 */
#include "FxFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/controls/MobileInputGet.h"

namespace game::test {
namespace {

using engine::ParticleSystem;

class EffectsTest : public FxTest {
 protected:
  EffectsTest() { MakeFx(); }

  SceneObject* Door(float yaw) {
    SceneObject* door = world.CreateObject("Door");
    door->transform().SetLocalEulerAngles(Vec3(0, yaw, 0));
    return door;
  }

  static float Yaw(SceneObject* o) { return engine::math::WrapAngle(o->transform().localEulerAngles().y); }
};

struct DoorCase {
  float yaw;
  float previousTarget;
  float target;
  // Lets a failing parameterised case print its angles instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const DoorCase& c) {
    return out << "yaw " << c.yaw << " after target " << c.previousTarget;
  }
};

class DoorTest : public EffectsTest, public ::testing::WithParamInterface<DoorCase> {};

// The previous target is set by hand because a door that is neither shut nor open leaves it
// unchanged, which makes it part of the input.
TEST_P(DoorTest, ShutDoorsOpenOpenDoorsShutOthersKeepTheLastTarget) {
  fx->doorTargetRot = GetParam().previousTarget;
  fx->OpenDoor(Door(GetParam().yaw));
  EXPECT_FLOAT_EQ(fx->doorTargetRot, GetParam().target);
  world.Frame(kFrame);
  EXPECT_EQ(Played(), (std::vector<std::string>{"door"}));
}

// Yaws of 0.9 and 359.5 count as shut and 149.2 as open, while 1.5 and 151.5 are already too far
// off. The margin thus lies between 0.9 and 1.5 degrees, and holds across the wrap at 360.
INSTANTIATE_TEST_SUITE_P(Yaws, DoorTest,
                         ::testing::Values(DoorCase{0, 0, 150}, DoorCase{0.9f, 0, 150}, DoorCase{359.5f, 0, 150},
                                           DoorCase{150, 150, 0}, DoorCase{149.2f, 150, 0},
                                           DoorCase{90, 0, 0},       // no new target: back to shut
                                           DoorCase{90, 150, 150},   // or on to open, as last time
                                           DoorCase{1.5f, 0, 0}, DoorCase{151.5f, 150, 150}));

TEST_F(EffectsTest, OnlyTheLastDoorSwings) {
  SceneObject* first = Door(0);
  fx->OpenDoor(first);
  // Three frames: enough to leave the first door ajar, too few to finish its swing. The manager
  // then follows the second door and the first stays as it is.
  Run(0.05f);
  SceneObject* second = Door(0);
  fx->OpenDoor(second);
  float leftAt = Yaw(first);
  EXPECT_GT(leftAt, 5);
  Run(2);
  EXPECT_FLOAT_EQ(Yaw(first), leftAt);
  EXPECT_NEAR(Yaw(second), 150, 0.5f);
  // This shuts the door only if the swing ended close enough to 150 to count as open.
  fx->OpenDoor(second);
  Run(2);
  EXPECT_NEAR(Yaw(second), 0, 0.5f);
}

TEST_F(EffectsTest, OverlappingExplosionsBothShowInFull) {
  SceneObject* o = world.CreateObject("ExplosionPs");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = 2;
  ps->rateOverTime = 40;
  ps->Stop();  // it started on creation, before it was told not to
  ps->Clear();
  fx->explosionPs = ps;

  fx->PlayExplposionPs(Vec3(10, 0, 0));
  EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));
  // Emission lasts 0.5 s and particles live 2 s, so the system is busy until about 2.5 s. The
  // second explosion at 1 s therefore finds it in use and gets a copy.
  Run(1);
  ASSERT_TRUE(ps->isPlaying());
  fx->PlayExplposionPs(Vec3(-10, 0, 0));
  EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));  // the first is not moved or restarted

  auto systems = world.FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(systems.size(), 2u);
  // The search order is not relied on: whichever of the two is not the original is the copy.
  ParticleSystem* copy = systems[0] == ps ? systems[1] : systems[0];
  EXPECT_EQ(copy->transform().position(), Vec3(-10, 0, 0));
  Run(1);
  EXPECT_TRUE(copy->isPlaying());
  EXPECT_TRUE(ps->isPlaying());
  // A raw pointer could not be tested once the copy is destroyed; the Ref turns empty instead. The
  // copy has lived 1 s here, and the 4.1 s below take it just past 5.
  engine::Ref<ParticleSystem> copyRef = copy;
  Run(4.1f);
  EXPECT_FALSE(copyRef);  // removed 5 s after it went off
  EXPECT_FALSE(ps->isPlaying());

  fx->PlayExplposionPs(Vec3(0, 0, 7));  // the original is free again
  EXPECT_EQ(o->transform().position(), Vec3(0, 0, 7));
  EXPECT_EQ(world.FindObjectsOfType<ParticleSystem>().size(), 1u);
}

TEST_F(EffectsTest, SpinnersTurnAboutTheirOwnAxesInGameTime) {
  SceneObject* blades = world.CreateObject("Blades");
  blades->transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x: its own z is the world's x
  // The second spinner has no object and must be passed over. The first turns 90 degrees a second,
  // so 2 s at half speed give 90 degrees and carry its up vector from +y to +z.
  fx->spinners = {Spinner{blades, Vec3(0, 0, 1), 90}, Spinner{nullptr, Vec3(1, 0, 0), 10}};
  fx->SLowMo(0.5f);
  Run(2);  // one second of game time
  EXPECT_NEAR(glm::dot(blades->transform().up(), Vec3(0, 0, 1)), 1, 1e-3f);  // a quarter turn about world x
  EXPECT_NEAR(glm::dot(blades->transform().forward(), Vec3(1, 0, 0)), 1, 1e-3f);
}

TEST_F(EffectsTest, TheAmbientHelicopterFliesLevelTowardsThePlayerForAMinute) {
  SceneObject* heli = world.CreateObject("Helicopter");
  heli->SetActive(false);
  fx->helicopter = heli;
  player->transform().SetPosition(Vec3(5, 0, -5));
  // The frame comes first so that flights booked at start-up exist and can be cancelled on the
  // next line.
  world.Frame(kFrame);
  fx->CancelInvoke();  // only this flight

  fx->StartHelicopter();
  ASSERT_TRUE(heli->activeSelf());
  Vec3 from = heli->transform().position();
  EXPECT_GE(from.y, 35);
  EXPECT_LE(from.y, 59);
  // The start lies within 100 of the world's origin, not of the player, while the heading below is
  // measured towards the player with height left out.
  EXPECT_LE(glm::length(Vec3(from.x, 0, from.z)), 100.001f);
  Vec3 forward = heli->transform().forward();
  EXPECT_NEAR(forward.y, 0, 1e-4f);
  Vec3 toPlayer = engine::math::Normalized(Vec3(5 - from.x, 0, -5 - from.z));
  EXPECT_NEAR(glm::dot(forward, toPlayer), 1, 1e-4f);

  Run(1);
  EXPECT_NEAR(engine::math::Distance(heli->transform().position(), from + forward * 25.0f), 0, 0.05f);
  // Coarse steps of 0.1 s, 591 of them; with the second above that makes 60.1 s, just past the
  // minute.
  Run(59.1f, 0.1f);
  EXPECT_FALSE(heli->activeSelf());
  EXPECT_TRUE(fx->IsInvoking("StartHelicopter"));
}

TEST_F(EffectsTest, SkyParticlesStayAheadOfTheCarAndSnowSpeedsUp) {
  auto* stars = world.CreateObject("Stars")->AddComponent<ParticleSystem>();
  auto* snow = world.CreateObject("Snow")->AddComponent<ParticleSystem>();
  fx->starPs = stars;
  fx->snowPs = snow;
  player->transform().SetPositionAndRotation(Vec3(3, 1, 4), engine::math::Euler(-20, 90, 0));  // facing +x, tilted

  fx->UpdateEnvironment();
  // The player's forward is tilted 20 degrees, so its x part is cos 20, about 0.94, and the lead
  // of 30 shrinks to about 28.2. Height is a fixed 120, whatever the tilt.
  EXPECT_NEAR(engine::math::Distance(stars->transform().position(), Vec3(3 + 30 * std::cos(20 * engine::math::kDeg2Rad), 120, 4)), 0,
              1e-3f);
  EXPECT_FLOAT_EQ(snow->simulationSpeed, 1);

  SceneObject* car = world.CreateObject("Car");
  // The car moves along z while the player faces x, so the result shows that the lead follows the
  // player's facing and takes only its length from the speed.
  car->AddComponent<engine::RigidBody>()->velocity = Vec3(0, 0, 40);
  GameManager::Instance->carToDrive = car->AddComponent<MobileInputGet>();
  GameManager::Instance->InTheCar = true;
  player->transform().SetEulerAngles(Vec3(0, 90, 0));
  fx->UpdateEnvironment();
  EXPECT_NEAR(engine::math::Distance(stars->transform().position(), Vec3(3 + 70, 120, 4)), 0, 1e-3f);
  EXPECT_FLOAT_EQ(snow->simulationSpeed, 1.5f);
}

}  // namespace
}  // namespace game::test
