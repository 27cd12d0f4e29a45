/*
 * Follows particles and their systems through time: birth, ageing, death, and the effects of Play,
 * Stop, Pause and Clear. A system counts as playing while it emits or still has live particles,
 * and as stopped once both have ended. Most positions are worked out from speed times frames of
 * 1/16 s. The particles list holds positions in the system's own space, while GetParticles gives
 * them in world space.
 */
#include <gtest/gtest.h>

#include "ParticleFixture.h"

namespace engine::test {
namespace {

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  // A life of 0.5 s is 8 frames. After 7 the age is 0.4375 / 0.5 = 0.875, and the eighth brings it
  // to exactly 1, which already kills.
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.startLifetime = 0.5f; });
  ps->Emit(3);
  Frames(7);  // 0.4375 s
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->particles()[0].NormalizedAge(), 0.875f);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, OneShotEffectPlaysUntilItsLastParticleDies) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.duration = 1;
    p.looping = false;
    p.startLifetime = 0.5f;
    // The first four are dead by frame 16, so the four counted there are from the second burst.
    // Born around frame 12, they live 8 frames and are gone by frame 21.
    p.bursts = {{0, 4, 4, 1, 0}, {0.75f, 4, 4, 1, 0}};
  });
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Frames(16);  // the cycle is over, the second burst still lives
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 4);
  Frames(5);  // born at the end of the frame 0.75 s fell in
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndClearRemovesThem) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.rateOverTime = 16; });
  ps->Play();
  Frames(4);
  // Ends emission only: the four born so far, one per frame, live on and keep the system playing.
  ps->Stop();
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_TRUE(ps->isPlaying());
  ps->Clear();
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, PlayWhileEmittingKeepsTheCycleAndPlayAfterItRestartsIt) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.duration = 1;
    p.looping = false;
    p.bursts = {{0, 2, 2, 1, 0}};
  });
  ps->Play();
  Frames(8);
  ps->Play();
  // The second Play did not set the cycle back, or the time would read 0.
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  Frames(8);
  EXPECT_FALSE(ps->isEmitting());
  ps->Play();
  Frames(1);
  // The restarted cycle fires its burst again, and the first two particles are still alive: 2 + 2
  // = 4.
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsButEmitDoesNot) {
  ParticleSystem* parent = MakeSystem([](ParticleSystem& p) { p.rateOverTime = 16; });
  // The child is hung under the parent before it is switched on. Play and Stop pass down to it,
  // while Emit stays with the system it is called on.
  ParticleSystem* child = MakeSystem([](ParticleSystem& p) { p.rateOverTime = 16; }, &parent->object());
  parent->Play();
  EXPECT_TRUE(child->isEmitting());
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
  parent->Emit(2);
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheObjectIsSwitchedOnAndSwitchingOffClears) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    // MakeSystem switches the object on after this runs, and that is the moment playback starts.
    p.playOnAwake = true;
    p.rateOverTime = 16;
  });
  EXPECT_TRUE(ps->isEmitting());
  Frames(2);
  ps->object().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(2);
  ps->object().SetActive(true);
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, EmitWorksOnAStoppedSystemAndPauseFreezesIt) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.shape = ParticleShapeType::None;
    p.startSpeed = 4;
  });
  ps->Emit(1);
  EXPECT_TRUE(ps->isPlaying());
  Frames(4);
  // Speed 4 over 4 frames, or 0.25 s, is a distance of 1 along local +z.
  EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-5f);
  ps->Pause();
  Frames(4);
  EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-5f);
  ps->Play();  // resumes
  Frames(4);
  EXPECT_NEAR(ps->particles()[0].position.z, 2.0f, 1e-5f);
}

TEST_F(ParticleTest, SimulationFollowsGameTimeAndSimulationSpeed) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.shape = ParticleShapeType::None;
    p.startSpeed = 4;
    p.simulationSpeed = 2;
  });
  ps->Emit(1);
  Frames(2);  // 0.125 s at double speed
  EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-5f);
  // A game clock at rest stops the particles too, whatever their own speed factor.
  world.clock().timeScale = 0;
  Frames(4);
  EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-5f);
}

TEST_F(ParticleTest, GravityPullsInWorldSpaceEvenInARotatedLocalSystem) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.shape = ParticleShapeType::None;
    p.startSpeed = 0;
    // Doubles the gravity of -8 set below, for an acceleration of -16.
    p.gravityModifier = 2;
  });
  ps->transform().SetEulerAngles({90, 0, 0});  // forward points down
  manager.SetGravity({0, -8, 0});
  ps->Emit(1);
  Frames(16);
  std::vector<Particle> out;
  ps->GetParticles(out);
  // v = 16 after 1 s; Euler steps give 16 * (1 + 2 + ... + 16) / 256.
  EXPECT_NEAR(out[0].velocity.y, -16.0f, 1e-3f);
  // The steps add up to 136, and 16 * 136 / 256 = 8.5. It is more than the exact 8 because each
  // step moves with the velocity it has just updated.
  EXPECT_NEAR(out[0].position.y, -8.5f, 1e-3f);
  EXPECT_NEAR(out[0].position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndLocalOnesFollowTheObject) {
  auto make = [&](ParticleSimulationSpace space) {
    ParticleSystem* ps = MakeSystem([&](ParticleSystem& p) {
      p.shape = ParticleShapeType::None;
      p.startSpeed = 0;
      p.simulationSpace = space;
    });
    ps->transform().SetPosition({1, 0, 0});
    ps->Emit(1);
    // Moving the object after the birth tells the spaces apart: a world particle stays at x = 1, a
    // local one is carried to x = 5.
    ps->transform().SetPosition({5, 0, 0});
    Frames(1);
    std::vector<Particle> out;
    ps->GetParticles(out);
    return out[0].position.x;
  };
  EXPECT_FLOAT_EQ(make(ParticleSimulationSpace::World), 1.0f);
  EXPECT_FLOAT_EQ(make(ParticleSimulationSpace::Local), 5.0f);
}

TEST_F(ParticleTest, ShapesBirthParticlesInsideThemAndAimTheirDirections) {
  ParticleSystem* cone = MakeSystem([](ParticleSystem& p) {
    p.shape = ParticleShapeType::Cone;
    p.shapeRadius = 2;
    p.shapeAngle = 30;
    p.startSpeed = 1;
  });
  ParticleSystem* box = MakeSystem([](ParticleSystem& p) {
    p.shape = ParticleShapeType::Box;
    // These are full side lengths, so positions reach 1, 2 and 3 to either side of the centre.
    p.shapeBox = {2, 4, 6};
  });
  // No frame runs before the checks, so the positions are those at birth.
  cone->Emit(200);
  box->Emit(200);
  for (const Particle& p : cone->particles()) {
    EXPECT_LE(glm::length(Vec2(p.position)), 2.0f + 1e-4f);
    EXPECT_EQ(p.position.z, 0.0f);
    // At speed 1 the forward part of the velocity is the cosine of the angle to the axis, so 30
    // degrees allows no less than about 0.866.
    EXPECT_GE(p.velocity.z, std::cos(30 * math::kDeg2Rad) - 1e-4f);
  }
  for (const Particle& p : box->particles()) {
    EXPECT_LE(std::abs(p.position.x), 1.0f);
    EXPECT_LE(std::abs(p.position.y), 2.0f);
    EXPECT_LE(std::abs(p.position.z), 3.0f);
  }
}

}  // namespace
}  // namespace engine::test
