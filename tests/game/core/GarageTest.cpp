/*
 * Checks how a garage brings back its stored vehicle and keeps a record of what is parked in it.
 * The fixture keeps preferences in a temporary directory, attaches physics to the world and gives
 * the GameManager a vehicle list filled only at index 5. A test stores an id under the garage's
 * key before it builds the garage, because the first frame reads that id and restores the vehicle.
 * From then on vehicles entering or leaving the bay change parkedCar, and SaveParkedCar writes it
 * back under the same key.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/VehicleHooks.h"
#include "game/economy/Garage.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

class GarageTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 50.0f;
  static constexpr const char* kBike = "templates/vehicles/bike.json";

  GarageTest() {
    engine::Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-garage-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so the path is copied to prefsDir only
    // afterwards. EXPECT is used because gtest's ASSERT macros cannot be used in a constructor.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    prefsDir = pattern;
    UsePrefs();
    engine::PhysicsWorld::Attach(world);
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    // Six slots with only the last one filled: a stored 5 yields a bike, while 77 and 399 lie past
    // the end of the list.
    gm->garageCars.resize(6);
    gm->garageCars[5] = engine::Template::Load(kBike);
  }
  ~GarageTest() override {
    engine::Prefs::Reset();
    std::error_code error;
    // The overload taking an error_code does not throw on a failed removal, which matters inside a
    // destructor.
    std::filesystem::remove_all(prefsDir, error);
  }

  /// Empty preferences of the test's own, never the machine's.
  void UsePrefs() {
    engine::Prefs::Reset();
    engine::Prefs::Load(prefsDir + "/prefs.json");
    engine::Prefs::DeleteAll();
  }

  Garage* MakeGarage(int id) {
    SceneObject* o = world.CreateObject("Garage" + std::to_string(id));
    // The object stays inactive until the id, position and bay are set, so nothing that runs on
    // activation sees half of the setup.
    o->SetActive(false);
    o->transform().SetPosition({10.0f * id, 0, 0});
    // The quarter turn swaps the bay's sides: its 6 units of depth lie along world x and its 4 of
    // width along z. Garage 2 stands at x = 20, so its bay spans x 17 to 23 and z -2 to 2.
    o->transform().SetRotation(engine::math::Euler(0, 90, 0));
    auto* bay = o->AddComponent<engine::BoxCollider>();
    bay->isTrigger = true;
    bay->size = {4, 2, 6};
    bay->center = {0, 1, 0};
    auto* g = o->AddComponent<Garage>();
    g->garageId = id;
    o->SetActive(true);
    return g;
  }

  /// A vehicle root carrying its garage id, with its body tagged "Car" as a child.
  SceneObject* MakeCar(int id, Vec3 at) {
    SceneObject* root = world.CreateObject("Car" + std::to_string(id));
    root->transform().SetPosition(at);
    auto* rb = root->AddComponent<engine::RigidBody>();
    // A kinematic body is not moved by gravity or contacts, so a car stays exactly where a test
    // puts it.
    rb->isKinematic = true;
    root->AddComponent<VehicleHooks>()->id = id;
    SceneObject* bodyPart = world.CreateObject("Body");
    bodyPart->tag = "Car";
    bodyPart->transform().SetParent(&root->transform(), false);
    bodyPart->AddComponent<engine::BoxCollider>()->size = {1.6f, 1, 3};
    return root;
  }

  void Run(int frames) {
    for (int n = 0; n < frames; ++n) world.Frame(kFrame);
  }

  int Bikes() {
    int n = 0;
    for (SceneObject* o : world.AllObjects())
      if (!o->isPrototype() && o->Alive() && o->activeSelf() && o->name == "Bike") ++n;
    return n;
  }

  std::string prefsDir;
  engine::World world;
  GameManager* gm = nullptr;
};

TEST_F(GarageTest, OnlyAStoredVehicleIdIsPutBackWhereTheGarageStands) {
  struct Case {
    int garageId;
    const char* key;
    int stored;  // -1: nothing stored
    int bikes;
  };
  // GC3 belongs to garage 3, while garage 0 uses the bare key GC.
  const Case cases[] = {{3, "GC3", -1, 0}, {3, "GC3", 0, 0}, {3, "GC3", 399, 0}, {0, "GC", 5, 1}, {3, "GC3", 5, 1},
                        {3, "GC3", 77, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Clears the id left by the previous case, so that -1 really means an absent key and not an
    // old value.
    UsePrefs();
    if (c.stored >= 0) engine::Prefs::SetInt(c.key, c.stored);
    // Bikes and garages of earlier cases stay in the world, so only the difference counts.
    const int before = Bikes();
    Garage* garage = MakeGarage(c.garageId);
    Run(1);
    EXPECT_EQ(Bikes() - before, c.bikes);
    if (c.bikes) {
      SceneObject* bike = nullptr;
      // Keeps the last match, as the bike of garage 0 is still alive when garage 3 restores its
      // own; the distance check would fail for the one standing at x = 0.
      for (SceneObject* o : world.AllObjects())
        if (!o->isPrototype() && o->Alive() && o->name == "Bike") bike = o;
      ASSERT_NE(bike, nullptr);
      EXPECT_NEAR(engine::math::Distance(bike->transform().position(), garage->transform().position()), 0, 0.5f);
      EXPECT_NEAR(bike->transform().eulerAngles().y, 90, 0.5f);
    }
  }
}

// Distance culling may switch a restored town vehicle off before the trigger
// sees it; the garage still holds it for the next save.
TEST_F(GarageTest, ARestoredVehicleSwitchedOffAtOnceIsKeptByTheNextSave) {
  UsePrefs();
  engine::Prefs::SetInt("GC3", 5);
  Garage* garage = MakeGarage(3);
  world.Frame(1 / 60.0f);  // the garage's first frame restores the bike
  for (SceneObject* o : world.AllObjects())
    if (!o->isPrototype() && o->Alive() && o->name == "Bike") o->SetActive(false);
  Run(1);
  garage->SaveParkedCar();
  EXPECT_EQ(engine::Prefs::GetInt("GC3", -1), 5);
}

TEST_F(GarageTest, TheRecordFollowsTheLastVehicleInOrOutAndIsWhatTheSaveStores) {
  Garage* garage = MakeGarage(2);
  // At z = 30 the car is far outside the bay, which ends at z = 2.
  SceneObject* car = MakeCar(7, {20, 0.5f, 30});
  Run(2);
  EXPECT_EQ(garage->parkedCar, 0) << "nothing came in since the load";
  garage->SaveParkedCar();
  EXPECT_EQ(engine::Prefs::GetInt("GC2", -1), 0) << "stored as empty";

  car->transform().SetPosition({20, 0.5f, 0});
  Run(3);
  EXPECT_EQ(garage->parkedCar, 7);
  MakeCar(9, {20, 0.5f, 0.5f});
  Run(3);
  EXPECT_EQ(garage->parkedCar, 9) << "the later entry counts";
  // Car 7 leaves while car 9 is still inside, and the record becomes 399 rather than going back to
  // 9.
  car->transform().SetPosition({20, 0.5f, 40});
  Run(3);
  EXPECT_EQ(garage->parkedCar, 399) << "either one leaving clears the record";
  garage->SaveParkedCar();
  EXPECT_EQ(engine::Prefs::GetInt("GC2", -1), 399);

  car->transform().SetPosition({20, 0.5f, 0});
  Run(3);
  car->SetActive(false);  // switched off far from the player, still in the bay
  Run(3);
  EXPECT_EQ(garage->parkedCar, 7);
}

}  // namespace
}  // namespace game
