/*
 * Builds small scenes of box, sphere and capsule colliders and checks what ray casts, line casts
 * and sphere overlaps report about them. Expected numbers come from the geometry: a box centred at
 * z = 10 with size 2 has its near face at z = 9. Queries go through the static Physics calls or
 * the fixture's physics object. Where a test moves objects or attaches a body, it runs a step
 * before the query that depends on it.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using QueriesTest = PhysicsTest;

TEST_F(QueriesTest, RayCastFindsTheNearestColliderWithPointNormalAndDistance) {
  // The near face is at 10 - 2 / 2 = 9. The ray direction has length 5, so a distance of 9 rather
  // than 9 / 5 = 1.8 shows that distance is in world units whatever the length of the direction.
  BoxCollider* near = Box("Near", Vec3(0, 0, 10), Vec3(2));
  Box("Far", Vec3(0, 0, 20), Vec3(2));
  auto hit = Physics::RayCast(Vec3(0), Vec3(0, 0, 5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->distance, 9, 1e-3f);
  EXPECT_NEAR(hit->point.z, 9, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &near->transform());

  // The limit of 8.9 ends just short of the face at 9. A zero direction points nowhere and yields
  // no hit instead of an error.
  EXPECT_FALSE(Physics::RayCast(Vec3(0), Vec3(0, 0, 1), 8.9f));
  EXPECT_FALSE(Physics::RayCast(Vec3(0), Vec3(0, 1, 0)));
  EXPECT_FALSE(Physics::RayCast(Vec3(0), Vec3(0)));
}

// Scenery placed under other objects follows whatever moves above it, however
// far up, once a step has passed (rays along z measure where its near face is).
TEST_F(QueriesTest, SceneryFollowsEveryChangeUpItsHierarchy) {
  SceneObject* root = Object("Root");
  SceneObject* middle = Object("Middle");
  middle->transform().SetParent(&root->transform());
  SceneObject* other = Object("Other", Vec3(0, 0, 5));
  BoxCollider* box = Box("Box", Vec3(0, 0, 10), Vec3(2));
  box->transform().SetParent(&middle->transform());
  struct Case {
    const char* change;
    std::function<void()> apply;
    float nearFace;
  };
  // The changes add up, so their order matters. Root at 2 puts the box centre at 12 and its face
  // at 11. Turning middle by 180 degrees puts the centre at 2 - 10 = -8. Under other, with local
  // values kept, it is 5 - 10 = -5. Doubling the scale gives 5 - 20 = -15 and a half size of 2, so
  // the face is at -17.
  Case cases[] = {
      {"root moves", [&] { root->transform().SetPosition(Vec3(0, 0, 2)); }, 11},
      {"middle turns", [&] { middle->transform().SetLocalEulerAngles(Vec3(0, 180, 0)); }, 2 - 10 - 1},
      {"middle moves to another parent", [&] { middle->transform().SetParent(&other->transform(), false); },
       5 - 10 - 1},
      {"the new parent grows", [&] { other->transform().SetLocalScale(Vec3(2)); }, 5 - 20 - 2},
  };
  Steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    Steps(1);
    // Starting at z = -30 keeps the ray in front of the box in all four cases, so the near face is
    // the one with the lower z.
    auto hit = Physics::RayCast(Vec3(0, 0, -30), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->point.z, c.nearFace, 1e-3f);
  }
}

TEST_F(QueriesTest, RayOfUnlimitedLengthReachesAcrossTheTown) {
  // No maximum distance is passed, so the default has to reach 3000 - 1 = 2999.
  Box("FarAway", Vec3(0, 0, 3000), Vec3(2));
  auto hit = Physics::RayCast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2999, 0.01f);
}

TEST_F(QueriesTest, RaysMeetALargeGroundBoxAtItsSurface) {
  // The top is at y = -0.5 + 0.5 = 0, so a ray from y = 0.7 straight down must report a distance
  // of 0.7.
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000));
  for (float x : {-700.0f, -0.8f, 0.0f, 5.0f, 300.0f}) {
    auto down = Physics::RayCast(Vec3(x, 0.7f, 1.3f), Vec3(0, -1, 0), 5);
    ASSERT_TRUE(down) << x;
    EXPECT_NEAR(down->point.y, 0, 1e-3f) << x;
    auto all = physics.RayCastAll(Vec3(x, 0.7f, 1.3f), Vec3(0, -1, 0), 5);
    // One collider gives one entry, even though the ray could also leave through the bottom face.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0].distance, 0.7f, 1e-3f) << x;
  }
  // A long thin field beyond the town, where Bullet's own cast missed now and then.
  Box("Field", Vec3(0, -0.5f, 375), Vec3(1200, 1, 450));
  // The field covers x from -600 to 600 and z from 150 to 600, so z = 151 and z = 599 lie one unit
  // inside its edges. Its top is level with the ground's, and either box may supply the hit.
  for (float x : {-145.0f, 0.0f, 137.0f, 590.0f})
    for (float z : {151.0f, 500.0f, 590.0f, 599.0f}) {
      auto down = Physics::RayCast(Vec3(x, 0.4f, z), Vec3(0, -1, 0), 2);
      ASSERT_TRUE(down) << x << ", " << z;
      EXPECT_NEAR(down->point.y, 0, 1e-3f) << x << ", " << z;
      EXPECT_NEAR(down->normal.y, 1, 1e-4f);
    }
  // From the side, a ray meets the face it enters, and none starts inside.
  auto side = Physics::RayCast(Vec3(-700, -0.5f, 300), Vec3(1, 0, 0), 200);
  // The ray starts inside Ground, which spans x from -1000 to 1000, so that box is passed over and
  // the field's face at x = -600 is the first hit.
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, -600, 1e-2f);
  EXPECT_NEAR(side->normal.x, -1, 1e-4f);
  EXPECT_FALSE(Physics::RayCast(Vec3(0, -0.5f, 300), Vec3(0, 0, 1), 50));
}

TEST_F(QueriesTest, RayCastIgnoringSkipsOnlyThatBodysColliders) {
  Ground();
  BoxCollider* car = Box("Car", Vec3(0, 1, 0), Vec3(2, 1, 4));
  RigidBody* body = Body(car);
  // Other spans z from 5 to 7, within the 10 units of the forward ray that starts at the car's
  // centre.
  Box("Other", Vec3(0, 1, 6), Vec3(2, 1, 2));
  Steps(1);
  // From above the car, straight down through it to the ground.
  auto down = physics.RayCastIgnoring(*body, Vec3(0, 3, 0), Vec3(0, -1, 0), 10);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider->name(), "Ground");
  EXPECT_EQ(Physics::RayCast(Vec3(0, 3, 0), Vec3(0, -1, 0), 10)->collider, car);
  auto ahead = physics.RayCastIgnoring(*body, Vec3(0, 1, 0), Vec3(0, 0, 1), 10);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->collider->name(), "Other");
}

TEST_F(QueriesTest, MasksTriggersAndIgnoreRaycastDecideWhatARaySees) {
  BoxCollider* zone = Box("Zone", Vec3(0, 0, 5));
  zone->isTrigger = true;
  BoxCollider* hidden = Box("Hidden", Vec3(0, 0, 7));
  hidden->object().SetLayer(2);  // Ignore Raycast
  BoxCollider* wall = Box("Wall", Vec3(0, 0, 9));
  wall->object().SetLayer(8);
  struct Case {
    unsigned mask;
    QueryTriggers triggers;
    const char* expected;
  };
  // The default mask leaves out layer 2, so once triggers are ignored the ray passes Hidden and
  // reaches Wall; kAllLayers brings Hidden back. No collider is on layer 5, so the last case
  // expects no hit.
  const Case cases[] = {
      {kDefaultRaycastLayers, QueryTriggers::UseGlobal, "Zone"},
      {kDefaultRaycastLayers, QueryTriggers::Ignore, "Wall"},
      {kAllLayers, QueryTriggers::Ignore, "Hidden"},
      {1u << 8, QueryTriggers::Collide, "Wall"},
      {1u << 5, QueryTriggers::Collide, ""},
  };
  for (const Case& c : cases) {
    auto hit = Physics::RayCast(Vec3(0), Vec3(0, 0, 1), kInfiniteDistance, c.mask, c.triggers);
    EXPECT_EQ(hit ? hit->collider->name() : "", c.expected) << c.mask;
  }
  // This switches what UseGlobal means. The next cast passes no trigger option, so it now skips
  // Zone, and the default mask skips Hidden.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::RayCast(Vec3(0), Vec3(0, 0, 1))->collider, wall);
}

TEST_F(QueriesTest, RayDoesNotHitTheColliderItStartsInside) {
  // The first-person camera sits inside the player's own capsule.
  auto* mover = Object("Player", Vec3(0, 1, 0))->AddComponent<CapsuleMover>();
  // The ball surrounds the ray's start as well, so two colliders of different shapes have to be
  // passed over.
  SphereCollider* ball = Ball("Ball", Vec3(0, 1.5f, 0), 1);
  Box("Target", Vec3(0, 1.5f, 10));
  auto hit = Physics::RayCast(Vec3(0, 1.5f, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Target");
  // From outside, both are there to hit.
  EXPECT_EQ(Physics::RayCast(Vec3(0, 1.5f, -5), Vec3(0, 0, 1))->collider, ball);
  // From below, the capsule comes first, because the ball's lowest point is only at y = 1.5 - 1 =
  // 0.5.
  EXPECT_EQ(Physics::RayCast(Vec3(0, -5, 0), Vec3(0, 1, 0))->collider, mover);
}

TEST_F(QueriesTest, RayCastAllListsEveryColliderNearestFirst) {
  // The boxes are created out of order, so a sorted result can't come from creation order. Box15
  // has its face at 14.5, beyond the limit of 12.
  for (float z : {15.0f, 5.0f, 10.0f}) Box("Box" + std::to_string(static_cast<int>(z)), Vec3(0, 0, z));
  auto hits = Physics::RayCastAll(Vec3(0), Vec3(0, 0, 1), 12);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->name(), "Box5");
  EXPECT_EQ(hits[1].collider->name(), "Box10");
}

TEST_F(QueriesTest, LineCastSeesOnlyWhatLiesBetweenItsEnds) {
  Box("Door", Vec3(0, 1, 5));
  EXPECT_TRUE(Physics::LineCast(Vec3(0, 1, 0), Vec3(0, 1, 10)));
  // The door's faces are at z = 4.5 and 5.5. This line stops 0.1 short of the first, and the
  // reversed line below meets the second.
  EXPECT_FALSE(Physics::LineCast(Vec3(0, 1, 0), Vec3(0, 1, 4.4f)));
  auto hit = Physics::LineCast(Vec3(0, 1, 10), Vec3(0, 1, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
}

TEST_F(QueriesTest, OverlapSphereFindsExactlyTheCollidersItTouches) {
  Box("Face", Vec3(3, 0, 0));                        // face at x = 2.5
  Box("Corner", Vec3(2.5f, 2.5f, 0));                // corner 2.83 away
  Ball("Ball", Vec3(-3.4f, 0, 0));                   // surface 2.9 away
  CapsuleCollider* capsule = Object("Capsule", Vec3(0, 0, 3.45f))->AddComponent<CapsuleCollider>();
  capsule->direction = 0;                            // lying along x, 2.95 away
  BoxCollider* zone = Box("Zone", Vec3(0, 0, -2), Vec3(1));
  zone->isTrigger = true;
  SceneObject* car = Object("Car", Vec3(0, -5, 0));  // a body whose child part reaches in
  car->AddComponent<RigidBody>()->isKinematic = true;
  SceneObject* part = Object("Part", Vec3(0, -2.9f, 0));
  part->transform().SetParent(&car->transform());
  part->AddComponent<BoxCollider>();
  SceneObject* otherPart = Object("OtherPart", Vec3(0, -7, 0));
  otherPart->transform().SetParent(&car->transform());
  otherPart->AddComponent<BoxCollider>();

  auto names = [&](float radius, unsigned mask, QueryTriggers triggers) {
    std::vector<std::string> out;
    for (Collider* c : Physics::OverlapSphere(Vec3(0), radius, mask, triggers)) out.push_back(c->name());
    // Sorting lets the comparisons ignore the order in which the overlap returns colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // Part's face is 2.4 away and Zone's 1.5, while Face at 2.5 is just out of reach. At exactly 2.5
  // mere touching counts. OtherPart is never listed although it shares Part's body, so the result
  // is per collider and not per body.
  EXPECT_EQ(names(2.49f, kAllLayers, QueryTriggers::Collide), (Names{"Part", "Zone"}));
  EXPECT_EQ(names(2.5f, kAllLayers, QueryTriggers::Ignore), (Names{"Face", "Part"}));
  EXPECT_EQ(names(3.0f, kAllLayers, QueryTriggers::Collide),
            (Names{"Ball", "Capsule", "Corner", "Face", "Part", "Zone"}));
  // The new layer has to count in the very next query, with no step in between.
  part->SetLayer(4);
  EXPECT_EQ(names(2.6f, ~(1u << 4), QueryTriggers::Collide), (Names{"Face", "Zone"}));
}

}  // namespace
}  // namespace engine::test
