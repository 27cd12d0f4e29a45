// The town's edge on the real content: ground under every step out to the
// drawn countryside, a boundary that no walk or jump crosses, and a lookout
// ramp that has nothing to walk under and a path to its foot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TownFixture.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Wayfinder.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::Physics;
using engine::SceneObject;
using engine::Vec3;

bool GroundUnder(float x, float z) {
  // From just above the grass, under every roof and overhang.
  auto hit = Physics::RayCast({x, 0.4f, z}, {0, -1, 0}, 2);
  return hit && std::fabs(hit->point.y) < 0.2f;
}

TEST_F(TownTest, SolidGroundReachesTheCountrysidesEdgeWithoutASeam) {
  // Across the town's edge at 150 and on to the fields, on every side.
  for (float along : {-145.0f, -60.0f, 0.0f, 137.0f})
    for (float out : {120.0f, 149.9f, 150.0f, 150.1f, 200.0f, 590.0f}) {
      EXPECT_TRUE(GroundUnder(along, out)) << along << ", " << out;
      EXPECT_TRUE(GroundUnder(along, -out)) << along << ", " << -out;
      EXPECT_TRUE(GroundUnder(out, along)) << out << ", " << along;
      EXPECT_TRUE(GroundUnder(-out, along)) << -out << ", " << along;
    }
}

TEST_F(TownTest, NoWalkOrJumpLeavesTheTown) {
  const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7071f, 0, 0.7071f}};
  for (Vec3 d : directions)
    for (float height : {0.3f, 1.0f, 3.0f, 12.0f, 30.0f}) {
      // From inside the ring's edge, out past the ground's end.
      Vec3 from = Vec3(0, height, 0) + d * (130.0f / std::max(std::fabs(d.x), std::fabs(d.z)));
      auto hit = Physics::RayCast(from, d, 60);
      ASSERT_TRUE(hit) << d.x << "," << d.z << " at " << height;
      EXPECT_LE(std::max(std::fabs(hit->point.x), std::fabs(hit->point.z)), 150.0f);
    }
}

TEST_F(TownTest, TheLookoutRampHasNothingToWalkUnderAndAPathToItsFoot) {
  // From the street side, below the ramp's surface at every step along it,
  // something solid stands in the way before the ramp's edge.
  for (float x = -25.5f; x <= -4; x += 2)
    for (float height : {0.5f, 1.0f, 1.7f}) {
      if (height > (x + 27) * 0.5f - 0.1f) continue;  // above the ramp: open air
      auto hit = Physics::RayCast({x, height, 130}, {0, 0, 1}, 15);
      ASSERT_TRUE(hit) << x << " at " << height;
      EXPECT_LT(hit->point.z, 137.6f) << x;
    }
  // The ramp's surface runs from the ground to the platform.
  for (float x : {-26.0f, -15.0f, -4.0f}) {
    auto hit = Physics::RayCast({x, 20, 139}, {0, -1, 0}, 25);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, (x + 27) * 0.5f, 0.3f) << x;
  }
  // A path leads from the ring's pavement to the foot, a few centimetres up.
  SceneObject* path = world->Find("/Town/LookoutApproach/Path");
  ASSERT_NE(path, nullptr);
  for (float z : {129.0f, 135.0f, 139.0f}) {
    auto hit = Physics::RayCast({-30.5f, 5, z}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), path) << z;
  }
}

TEST_F(TownTest, TheGuideLeadsOnFootFromTheStartToEveryPlaceItNames) {
  auto* guide = world->FindObjectOfType<Wayfinder>();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->places.size(), 8u);
  ASSERT_EQ(guide->placeNames.size(), guide->places.size());
  auto near = [](const char* path, Vec3 place, float within) {
    SceneObject* o = world->Find(path);
    // The mini-game sets wait switched off, as stations of the HUD's prompt.
    if (!o && UIManager::Instance)
      for (const auto& station : UIManager::Instance->MiniGames)
        if (station && "/Town/Activities/" + station->name == path) o = station.Get();
    return o && std::hypot(o->transform().position().x - place.x, o->transform().position().z - place.z) < within;
  };
  EXPECT_TRUE(near("/DistrictNorthEast/Block22/Cash04", guide->places[0], 1));
  EXPECT_TRUE(near("/DistrictNorthEast/Block22/Building01/Door", guide->places[1], 3));
  // The tower itself, not the way marker's trigger should it stand there.
  auto top = Physics::RayCast(guide->places[2] + Vec3(0, 5, 0), {0, -1, 0}, 10, engine::kDefaultRaycastLayers,
                              engine::QueryTriggers::Ignore);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->collider->object().name, "Tower");
  EXPECT_NEAR(top->point.y, guide->places[2].y, 0.1f);
  const struct {
    size_t place;
    const char* thing;
    float within;
  } things[] = {{3, "/Town/Helipad/Helicopter", 5},         {4, "/Town/Activities/Golf", 5},
                {5, "/Town/Activities/FerrisWheel", 6},     {6, "/Town/Activities/Basketball", 6},
                {7, "/Town/GunShop/Counter", 4}};
  for (const auto& t : things) EXPECT_TRUE(near(t.thing, guide->places[t.place], t.within)) << guide->placeNames[t.place];

  // Each is reached on the walkable mesh from where a newcomer starts (the
  // lookout's top from the foot of its ramp).
  const auto* nav = engine::NavMeshSystem::Find(*world);
  ASSERT_NE(nav, nullptr);
  const Vec3 start{-6.5f, 1.15f, 16};
  for (size_t i = 0; i < guide->places.size(); ++i) {
    Vec3 goal = guide->places[i];
    if (i == 2) goal = guide->approaches.at(0);
    std::vector<Vec3> way;
    ASSERT_TRUE(nav->CalculatePath(start, goal, 3, engine::kNavAllAreas, way)) << guide->placeNames[i];
    EXPECT_LT(std::hypot(way.back().x - goal.x, way.back().z - goal.z), 1.5f) << guide->placeNames[i] << " is out of reach";
  }
}

}  // namespace
}  // namespace game::test
