// Twenty cars driving on a flat ground: milliseconds per physics step, all in
// (the cars' own work, the rigid bodies' and Bullet's step), against the same
// twenty bodies without their vehicle parts, and twenty switched-off parked
// cars against an empty ground. The goal is at most 1 ms per step for the
// twenty driving cars, and nothing measurable for the switched-off ones.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/DrivingAssist.h"
#include "engine/vehicles/FlipControl.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleEngine.h"
#include "engine/vehicles/Wheel.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kCars = 20;
// Two simulated seconds of warm-up, then 30 s measured.
constexpr int kWarmUpSteps = 100;
constexpr int kSteps = 1500;
constexpr float kStep = 0.02f;

// Vehicles and SwitchedOff build the same full cars, BodiesOnly builds the bare bodies, and
// Nothing leaves just the ground.
enum class Build { Vehicles, BodiesOnly, SwitchedOff, Nothing };

void Ground(World& world) {
  auto* ground = world.CreateObject("Ground")->AddComponent<BoxCollider>();
  ground->size = Vec3(4000, 1, 4000);
  // Half the thickness down, so the top of the ground lies at y = 0.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
}

// Used for the full cars and the bare bodies alike, so the difference between those two runs comes
// from the vehicle parts and not from another collider or mass.
SceneObject* CarBody(World& world, Vec3 position) {
  SceneObject* root = world.CreateObject("Car");
  root->transform().SetPosition(position);
  root->AddComponent<BoxCollider>()->size = Vec3(1.8f, 0.6f, 4);
  root->AddComponent<RigidBody>()->mass = 1200;
  return root;
}

void DrivingCar(World& world, Vec3 position, int index) {
  SceneObject* root = CarBody(world, position);
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = world.CreateObject("Wheel");
    o->transform().SetParent(&root->transform(), false);
    // Wheels 0 and 1 are in front and steer, 2 and 3 are behind and drive; even ones sit on the
    // left. Wheel 2 lands at (-0.8, -0.35, -1.3) with steering 0 and drive 1.
    o->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, -0.35f, i < 2 ? 1.3f : -1.3f));
    world.CreateObject("Tyre")->transform().SetParent(&o->transform(), false);
    auto* w = o->AddComponent<Wheel>();
    w->steerFactor = i < 2 ? 1 : 0;
    w->driveFactor = i < 2 ? 0 : 1;
  }
  root->AddComponent<VehicleEngine>();
  root->AddComponent<DrivingAssist>();
  root->AddComponent<FlipControl>();
  root->AddComponent<VehicleController>();
  // Each car drives round its own ring of waypoints, changing target as it arrives.
  auto* ai = root->AddComponent<FollowAI>();
  // Limits of 10, 12, 14, 16 and 18, by the car's column in the grid.
  ai->speedLimit = 10 + static_cast<float>(index % 5) * 2;
  // The same point as corner 0 in Steer, which is why each car's leg starts at 0.
  ai->SetTargetPoint(position + Vec3(0, 0, 60));
}

void Place(World& world, Build build) {
  Ground(world);
  for (int i = 0; i < kCars; ++i) {
    // Five columns and four rows: car 7 stands at (100, 0.7, 150). The rings are 30 by 60 m, so
    // neighbouring ones stay 20 m apart sideways and 90 m lengthwise.
    Vec3 at(static_cast<float>(i % 5) * 50, 0.7f, static_cast<float>(i / 5) * 150);
    if (build == Build::Vehicles || build == Build::SwitchedOff) DrivingCar(world, at, i);
    if (build == Build::BodiesOnly) CarBody(world, at + Vec3(0, 0.3f, 0));
  }
}

/// Sends every traffic car on round a square as it reaches each corner.
void Steer(std::vector<FollowAI*>& drivers, std::vector<Vec3>& homes, std::vector<int>& legs) {
  // Offsets from each car's home; the last corner is the home itself.
  static const Vec3 corners[] = {{0, 0, 60}, {30, 0, 60}, {30, 0, 0}, {0, 0, 0}};
  for (size_t i = 0; i < drivers.size(); ++i) {
    if (!drivers[i]->arrived) continue;
    // The three lists go by the same index. After leg 3 the count wraps to 0, and the car starts
    // its next round.
    legs[i] = (legs[i] + 1) % 4;
    drivers[i]->SetTargetPoint(homes[i] + corners[legs[i]]);
  }
}

// Builds a fresh world for each run, so no run inherits positions or speeds from the one before.
double MsPerStep(Build build, float* meanSpeed = nullptr) {
  World world;
  PhysicsWorld::Attach(world);
  Place(world, build);
  std::vector<FollowAI*> drivers;
  std::vector<Vec3> homes;
  std::vector<int> legs;
  for (FollowAI* ai : world.FindObjectsOfType<FollowAI>()) {
    drivers.push_back(ai);
    // Taken before the first step, while the cars stand at their starting places; the product
    // drops the height, leaving waypoints at ground level.
    homes.push_back(ai->transform().position() * Vec3(1, 0, 1));
    legs.push_back(0);
    if (build == Build::SwitchedOff) ai->object().SetActive(false);
  }
  // With the list empty, Steer gives the switched-off cars no targets and the mean speed comes out
  // as 0.
  if (build == Build::SwitchedOff) drivers.clear();
  for (int i = 0; i < kWarmUpSteps; ++i) world.Frame(kStep);
  auto start = Clock::now();
  for (int i = 0; i < kSteps; ++i) {
    // Steering counts in the measured time, though without drivers it is an empty loop.
    Steer(drivers, homes, legs);
    world.Frame(kStep);
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kSteps;
  if (meanSpeed) {
    float sum = 0;
    // Speeds are read once, after the last step, so the mean is over the cars and not over the
    // run.
    for (FollowAI* ai : drivers) sum += ai->GetComponent<VehicleController>()->Speed();
    *meanSpeed = drivers.empty() ? 0 : sum / static_cast<float>(drivers.size());
  }
  return ms;
}

double Best(Build build, float* meanSpeed = nullptr) {
  double best = 1e9;
  // Other programs can only add time, so the smallest of three runs is the closest to the real
  // cost. The mean speed is overwritten each round and comes from the third run, whichever was
  // fastest.
  for (int round = 0; round < 3; ++round) best = std::min(best, MsPerStep(build, meanSpeed));
  return best;
}

}  // namespace

int main() {
  Log::SetStderr(false);
  float speed = 0;
  // The runs are read in pairs: driving less bodies is the cost of the vehicle parts, and switched
  // off less empty is what parked cars still cost.
  double driving = Best(Build::Vehicles, &speed);
  double bodies = Best(Build::BodiesOnly);
  double off = Best(Build::SwitchedOff);
  double empty = Best(Build::Nothing);
  std::printf("vehicles: %d cars, %d physics steps of %.2f s, best of 3 runs\n", kCars, kSteps, kStep);
  std::printf("%-44s %8.4f ms per step (mean speed %.1f m/s; goal <= 1 ms)\n", "20 cars driving (traffic driver, assist, flip)",
              driving, static_cast<double>(speed));
  std::printf("%-44s %8.4f ms per step\n", "the same 20 bodies without vehicle parts", bodies);
  std::printf("%-44s %8.4f ms per step\n", "20 switched-off parked cars", off);
  std::printf("%-44s %8.4f ms per step\n", "empty ground", empty);
  return 0;
}
