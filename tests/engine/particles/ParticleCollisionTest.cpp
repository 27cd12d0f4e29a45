/*
 * Fires particles straight down at a pretend floor and checks the callbacks, the recorded events,
 * the bounce and the loss of lifetime. The manager asks FloorQuery about the path of each
 * colliding particle, and the hits come back in two ways: as events on the system and as
 * OnParticleCollision calls on the components beside it. At speed 8 and 16 frames a second a
 * particle falls 0.5 per frame from its start at height 1.
 */
#include <gtest/gtest.h>

#include "ParticleFixture.h"

namespace engine::test {
namespace {

// A floor at y = 0 belonging to one object, as the physics query would report it.
class FloorQuery : public ParticleCollisionQuery {
 public:
  SceneObject* floor = nullptr;
  unsigned lastMask = 0;
  int casts = 0;
  // Reports only a downward crossing that ends below y = 0. The share of the way to the floor is
  // from.y over the whole drop: from 0.3 to -0.2 gives t = 0.6. The drop cannot be zero here,
  // because from.y is at least 0 and to.y is negative.
  bool SegmentCast(Vec3 from, Vec3 to, unsigned layerMask, ParticleHit& hit) override {
    ++casts;
    lastMask = layerMask;
    if (from.y < 0 || to.y >= 0) return false;
    float t = from.y / (from.y - to.y);
    hit.point = from + (to - from) * t;
    hit.normal = {0, 1, 0};
    hit.object = floor;
    return true;
  }
};

class HitRecorder : public Behaviour {
  ENGINE_CLASS(HitRecorder, Behaviour)
 public:
  std::vector<std::string> hits;
  void OnParticleCollision(SceneObject& other) override { hits.push_back(other.name); }
};

ENGINE_REGISTER(HitRecorder) {}

class SelfDestroyer : public Behaviour {
  ENGINE_CLASS(SelfDestroyer, Behaviour)
 public:
  // Removes the object, and the particle system on it, while the manager is still delivering hits.
  void OnParticleCollision(SceneObject&) override { world().DestroyImmediate(&object()); }
};

ENGINE_REGISTER(SelfDestroyer) {}

class ParticleCollisionTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    query.floor = world.CreateObject("Floor");
    manager.SetCollisionQuery(&query);
  }

  /// A colliding system 1 above the floor that shoots straight down.
  ParticleSystem* MakeShooter(float bounce, float lifetimeLoss) {
    ParticleSystem* ps = MakeSystem([&](ParticleSystem& p) {
      p.shape = ParticleShapeType::None;
      p.startSpeed = 8;
      p.collision = true;
      p.collidesWith = 0x5;
      p.collisionBounce = bounce;
      p.collisionLifetimeLoss = lifetimeLoss;
    });
    ps->transform().SetPosition({0, 1, 0});
    // A turn of 90 degrees about x points local +z, the direction of fire, at the floor.
    ps->transform().SetEulerAngles({90, 0, 0});
    return ps;
  }

  FloorQuery query;
};

TEST_F(ParticleCollisionTest, HitsCallTheSystemsComponentsOncePerObjectAndStep) {
  ParticleSystem* ps = MakeShooter(1, 0);
  auto* recorder = ps->object().AddComponent<HitRecorder>();
  ps->Emit(3);
  Frames(1);  // 0.5 down: no hit yet
  EXPECT_TRUE(recorder->hits.empty());
  Frames(1);  // all three reach the floor in the same step
  // Three particles hit the same object in one step, which makes three events but a single call.
  EXPECT_EQ(recorder->hits, std::vector<std::string>{"Floor"});
  EXPECT_EQ(ps->collisionEvents().size(), 3u);
  EXPECT_EQ(query.lastMask, 0x5u);
}

TEST_F(ParticleCollisionTest, ParticlesBounceOffTheSurface) {
  ParticleSystem* ps = MakeShooter(0.5f, 0);
  ps->Emit(1);
  Frames(2);
  std::vector<Particle> out;
  ps->GetParticles(out);
  EXPECT_NEAR(out[0].position.y, 0.0f, 1e-2f);
  // Half of the speed of 8 is left, now pointing up, while the event keeps the velocity from
  // before the bounce.
  EXPECT_NEAR(out[0].velocity.y, 4.0f, 1e-4f);
  const ParticleCollisionEvent& e = ps->collisionEvents().at(0);
  EXPECT_NEAR(e.velocity.y, -8.0f, 1e-4f);
  EXPECT_EQ(e.object.Get(), query.floor);
}

TEST_F(ParticleCollisionTest, FullLifetimeLossKillsOnImpact) {
  ParticleSystem* ps = MakeShooter(1, 1);
  ps->Emit(2);
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->collisionEvents().size(), 2u);
}

TEST_F(ParticleCollisionTest, WithoutTheFlagOrAQueryParticlesPassThrough) {
  // A lifetime loss of 1 kills on impact, so a surviving particle proves that nothing was hit.
  ParticleSystem* ps = MakeShooter(1, 1);
  ps->collision = false;
  ps->Emit(1);
  Frames(3);
  EXPECT_EQ(query.casts, 0);
  ps->collision = true;
  manager.SetCollisionQuery(nullptr);
  Frames(1);
  EXPECT_GT(ps->particles()[0].position.z, 1.0f);  // below the floor: local +z points down
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleCollisionTest, AReceiverMayDestroyTheSystemAtOnce) {
  ParticleSystem* ps = MakeShooter(1, 0);
  ps->object().AddComponent<SelfDestroyer>();
  auto* recorder = ps->object().AddComponent<HitRecorder>();
  // The reference turns false once its system is gone, where a plain pointer would dangle.
  Ref<ParticleSystem> ref = ps;
  ps->Emit(2);
  Frames(3);
  EXPECT_FALSE(ref);
  (void)recorder;
}

}  // namespace
}  // namespace engine::test
