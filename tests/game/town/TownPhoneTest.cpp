// The phone in the real town: its vehicles and codes as the content has them,
// a car ordered through the car app, the garages and the people-size cheat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "TownFixture.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/core/VehicleHooks.h"
#include "game/economy/Garage.h"
#include "game/economy/Inventory.h"
#include "game/phone/IVorn.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Checks the phone's content in the running town and then uses it. The first tests read tables
// held by the GameManager and the Inventory, so they need no frames. The later ones order a car,
// spawn a walker or drive, and let the world run before they measure. RunUntil serves where only
// time must pass; Drive also begins an input frame before each world frame, for the test that
// holds an axis.
class TownPhoneTest : public TownTest {
 protected:
  static GameManager& Gm() { return *GameManager::Instance.Get(); }
  /// Frames with this frame's input, as the game loop runs them.
  static void Drive(float seconds) {
    // The frame count is cut to a whole number, so a span shorter than kFrame runs nothing and
    // Drive(kFrame) runs exactly one frame.
    for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) {
      engine::Input::BeginFrame(kFrame);
      world->Frame(kFrame);
    }
  }
};

TEST_F(TownPhoneTest, EveryGarageVehicleCarriesItsOwnIndexAndTheOrdersAreDistinct) {
  GameManager& gm = Gm();
  ASSERT_GT(gm.garageCars.size(), 18u) << "the vehicle cheat drops entry 18";
  // Entry 0 is left out, in line with the parked vehicles below, whose ids must be above 0.
  for (size_t i = 1; i < gm.garageCars.size(); ++i) {
    SCOPED_TRACE("garageCars[" + std::to_string(i) + "]");
    ASSERT_TRUE(gm.garageCars[i] && gm.garageCars[i]->prototype());
    const auto* hooks = gm.garageCars[i]->prototype()->GetComponent<VehicleHooks>();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->id, static_cast<int>(i)) << "a parked copy would come back as another vehicle";
  }
  // The set compares template addresses: if two order fields referred to the same template, it
  // would hold 14 entries instead of 15.
  std::set<const engine::Template*> orders;
  for (const engine::TemplateRef& t : {gm.O_driftCar, gm.O_Lambo, gm.O_Rampy, gm.O_Buggati, gm.O_Kart, gm.O_Quad,
                                       gm.O_Skate, gm.O_MuscleCar, gm.O_Delorean, gm.O_Sanchez, gm.O_Cycle,
                                       gm.O_Formula, gm.O_Chair, gm.O_Thanos, gm.O_Santa}) {
    ASSERT_TRUE(t && t->prototype());
    orders.insert(t.get());
  }
  EXPECT_EQ(orders.size(), 15u);
}

// A vehicle left in a garage comes back as garageCars[its VehicleHooks.id]:
// every vehicle parked by content/town/parked.json must be there as itself.
TEST_F(TownPhoneTest, EveryParkedVehicleComesBackFromAGarageAsItself) {
  GameManager& gm = Gm();
  std::ifstream file(SANDTOWN_SOURCE_DIR "/content/town/parked.json");
  // The last two arguments make a malformed file throw, which fails the test, and let the JSON
  // contain comments.
  const nlohmann::json parked = nlohmann::json::parse(file, nullptr, true, true);
  const std::vector<SceneObject*> cars = Children("/Town/Vehicles/Parked");  // some switched off far away
  // The loop only looks up the file's names in the town, so the equal counts are what reveal an
  // extra car there.
  ASSERT_EQ(cars.size(), parked.size());
  for (const nlohmann::json& line : parked) {
    const std::string name = line["name"], path = line["template"];
    SCOPED_TRACE(name + " (" + path + ")");
    auto car = std::find_if(cars.begin(), cars.end(), [&](SceneObject* o) { return o->name == name; });
    ASSERT_NE(car, cars.end());
    const auto* hooks = (*car)->GetComponent<VehicleHooks>();
    ASSERT_NE(hooks, nullptr);
    // Checked before the casts below, since a negative id would turn into a huge index.
    ASSERT_GT(hooks->id, 0);
    ASSERT_LT(static_cast<size_t>(hooks->id), gm.garageCars.size());
    ASSERT_TRUE(gm.garageCars[static_cast<size_t>(hooks->id)]);
    EXPECT_EQ(gm.garageCars[static_cast<size_t>(hooks->id)]->path(), path);
  }
}

TEST_F(TownPhoneTest, TheTenCodesDifferWhateverTheirCase) {
  std::set<std::string> codes;
  // Each code is taken by value, so lowering its case leaves the GameManager's own list as it was.
  for (std::string code : Gm().cheatCodes) {
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_FALSE(code.empty());
    codes.insert(code);
  }
  // Both counts are needed: eleven codes with one repeated would still leave ten in the set.
  EXPECT_EQ(codes.size(), 10u);
  EXPECT_EQ(Gm().cheatCodes.size(), 10u);
}

TEST_F(TownPhoneTest, TheShopSavesBothGaragesAndEachHasItsOwnKey) {
  ASSERT_TRUE(Inventory::Instance);
  std::set<int> ids;
  for (const auto& garage : Inventory::Instance->garages) {
    ASSERT_TRUE(garage);
    ids.insert(garage->garageId);
  }
  EXPECT_GE(ids.size(), 2u);
  EXPECT_EQ(ids.count(0), 0u) << "id 0 shares the bare \"GC\" key";
}

TEST_F(TownPhoneTest, AnOrderedCarLandsDrivableInFrontOfThePlayerWithinFiveSeconds) {
  GameManager& gm = Gm();
  IVorn* phone = world->FindObjectOfType<IVorn>();
  ASSERT_NE(phone, nullptr);
  const engine::Transform& body = gm.player->transform();
  // Copied before the order, so the landing is judged from where the player stood and faced then.
  const Vec3 from = body.position(), ahead = body.forward();
  engine::AdService::Configure(1, true);
  phone->Click_OrderQuad();
  SceneObject* quad = nullptr;
  // The condition also does work: whenever it is called it advances the ad service by one frame
  // and searches for the quad again. A timeout is caught by the checks after it.
  RunUntil(5, [&] {
    engine::AdService::Update(kFrame);
    // A quad with a parent is passed over, which rules out any kept under the town's parked
    // vehicles.
    for (SceneObject* o : Objects())
      if (o->name == "Quad" && !o->transform().parent()) quad = o;
    return quad && quad->transform().position().y < from.y + 1;
  });
  // Reset comes before the assertion, because a failed ASSERT leaves the test at once and the ad
  // setup would stay behind.
  engine::AdService::Reset();
  ASSERT_NE(quad, nullptr);
  const Vec3 at = quad->transform().position();
  // 7 ahead, or the open ground nearest it when something stands there (up to 10 from it).
  EXPECT_LT(engine::math::Distance(at, from), 7 + 10 + 1);
  // The dot product measures distance along the player's heading: a quad 7 straight to the side
  // would give 0 and fail.
  EXPECT_GT(glm::dot(at - from, ahead), 4) << "in front of the player";
  EXPECT_LT(at.y, from.y + 1) << "landed";
  EXPECT_TRUE(quad->activeSelf());
  EXPECT_NE(quad->GetComponent<MobileInputGet>(), nullptr);
}

TEST_F(TownPhoneTest, ThePeopleSizeCheatReachesAWalkerMadeAfterIt) {
  GameManager& gm = Gm();
  AIManager* ai = AIManager::Instance.Get();
  ASSERT_TRUE(ai && !ai->alivePeople.empty());
  EXPECT_TRUE(gm.ScaleAIPeople(0.4f));
  ai->SpawnAIMan(gm.player->transform().position() + Vec3(5, 0, 5));
  SceneObject* newcomer = ai->alivePeople.back().Get();
  ASSERT_NE(newcomer, nullptr);
  EXPECT_FLOAT_EQ(newcomer->transform().localScale().y, 0.4f);
  // The same call again switches the cheat off: it returns false, and the walker made meanwhile
  // goes back to full size.
  EXPECT_FALSE(gm.ScaleAIPeople(0.4f));
  EXPECT_FLOAT_EQ(newcomer->transform().localScale().y, 1);
}


TEST_F(TownPhoneTest, EveryPhoneVehicleDrivesOffOnTheRingRoad) {
  GameManager& gm = Gm();
  const engine::TemplateRef vehicles[] = {gm.O_driftCar, gm.O_Lambo,  gm.O_Rampy,  gm.O_Buggati, gm.O_Kart,
                                          gm.O_Quad,     gm.O_Skate,  gm.O_MuscleCar, gm.O_Delorean,
                                          gm.O_Sanchez,  gm.O_Cycle,  gm.O_Formula, gm.O_Chair, gm.O_Thanos,
                                          gm.O_Santa};
  // Starts are 14 apart along z, so the fifteen vehicles begin at -100, -86 and so on up to 96.
  float z = -100;
  for (const engine::TemplateRef& t : vehicles) {
    ASSERT_TRUE(t);
    SCOPED_TRACE(t->path());
    // On the western stretch of the ring road, heading north, one after another.
    SceneObject* car = t->Instantiate(Vec3(-120, 2, z), engine::math::Identity());
    ASSERT_NE(car, nullptr);
    z += 14;
    // The condition is never true, so this simply runs one second, letting the vehicle settle from
    // its drop before its start is recorded.
    RunUntil(1, [] { return false; });
    auto* input = car->GetComponent<MobileInputGet>();
    ASSERT_NE(input, nullptr);
    const Vec3 from = car->transform().position();
    gm.carToDrive = input;
    gm.EnterCar();
    ASSERT_TRUE(gm.InTheCar);
    engine::Input::SetAxis("Vertical", 1);
    Drive(2);
    engine::Input::SetAxis("Vertical", 0);
    // One more frame with the axis at zero, so the released throttle is seen before the player
    // gets out.
    Drive(kFrame);
    EXPECT_GT(car->transform().position().z - from.z, 4) << "it should drive forward";
    gm.ExitCar();
    RunUntil(0.2f, [] { return false; });
    // Switched off so that it does not stand in the way of the vehicles started further north.
    car->SetActive(false);
  }
}

}  // namespace
}  // namespace game::test
