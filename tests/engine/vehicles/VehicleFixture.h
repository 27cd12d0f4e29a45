#pragma once
// A flat ground and vehicles built in code the way a template builds them: a
// root with a rigid body, a box for the body and children for the wheels (a
// car, a two-wheeler) or the hover points (a hover car).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/HoverEngine.h"
#include "engine/vehicles/HoverWheel.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleEngine.h"
#include "engine/vehicles/VehiclePhysics.h"
#include "engine/vehicles/Wheel.h"

namespace engine::test {

class VehicleTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  VehicleTest() {
    Log::SetStderr(false);
    Random::Seed(7);
    VehiclePhysics::ResetStepFactor();
    auto* ground = world.CreateObject("Ground")->AddComponent<BoxCollider>();
    ground->size = Vec3(2000, 1, 2000);
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  }

  World world;
  PhysicsWorld& physics = PhysicsWorld::Attach(world);

  void Seconds(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) world.Frame(kStep);
  }

  /// A rear-driven car of 1,200 kg whose wheels rest on the ground at `position`.
  VehicleController* Car(Vec3 position = Vec3(0, 0.9f, 0), Quat rotation = Quat(1, 0, 0, 0)) {
    SceneObject* root = Root("Car", position, rotation, 1200, Vec3(1.8f, 0.6f, 4));
    for (int i = 0; i < 4; ++i) {
      bool front = i < 2, left = i % 2 == 0;
      Wheel* w = WheelAt(*root, Vec3(left ? -0.8f : 0.8f, -0.35f, front ? 1.3f : -1.3f));
      w->steerFactor = front ? 1 : 0;
      w->driveFactor = front ? 0 : 1;
      w->ebrakeFactor = front ? 0 : 1;
    }
    root->AddComponent<VehicleEngine>();
    return root->AddComponent<VehicleController>();
  }

  /// A two-wheeler of 250 kg, front wheel steering, rear wheel driven.
  VehicleController* Bike(Vec3 position = Vec3(0, 0.75f, 0)) {
    SceneObject* root = Root("Bike", position, Quat(1, 0, 0, 0), 250, Vec3(0.3f, 0.5f, 1.8f));
    Wheel* front = WheelAt(*root, Vec3(0, -0.3f, 0.75f));
    Wheel* rear = WheelAt(*root, Vec3(0, -0.3f, -0.75f));
    for (Wheel* w : {front, rear}) {
      w->suspensionSpring = 9000;
      w->suspensionDamper = 900;
    }
    front->steerFactor = 1;
    rear->driveFactor = 1;
    root->AddComponent<VehicleEngine>();
    return root->AddComponent<VehicleController>();
  }

  /// A hover car of 900 kg with four hover points at its corners.
  VehicleController* HoverCar(float hoverDistance, Vec3 position = Vec3(0, 1.5f, 0)) {
    SceneObject* root = Root("HoverCar", position, Quat(1, 0, 0, 0), 900, Vec3(1.8f, 0.5f, 3.6f));
    for (int i = 0; i < 4; ++i) {
      SceneObject* point = world.CreateObject("Hover" + std::to_string(i));
      point->transform().SetParent(&root->transform(), false);
      point->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, -0.25f, i < 2 ? 1.5f : -1.5f));
      point->AddComponent<HoverWheel>()->hoverDistance = hoverDistance;
    }
    root->AddComponent<HoverEngine>();
    return root->AddComponent<VehicleController>();
  }

  static float Height(const HoverWheel& w) { return w.transform().position().y; }
  static float Uprightness(const VehicleController& v) { return glm::dot(v.transform().up(), math::kUp); }

 private:
  SceneObject* Root(const std::string& name, Vec3 position, Quat rotation, float mass, Vec3 size) {
    SceneObject* root = world.CreateObject(name);
    root->transform().SetPositionAndRotation(position, rotation);
    root->AddComponent<BoxCollider>()->size = size;
    auto* body = root->AddComponent<RigidBody>();
    body->mass = mass;
    body->angularDrag = 0.1f;
    return root;
  }
  Wheel* WheelAt(SceneObject& root, Vec3 local) {
    SceneObject* o = world.CreateObject("Wheel");
    o->transform().SetParent(&root.transform(), false);
    o->transform().SetLocalPosition(local);
    SceneObject* visual = world.CreateObject("Tyre");
    visual->transform().SetParent(&o->transform(), false);
    return o->AddComponent<Wheel>();
  }
};

}  // namespace engine::test
