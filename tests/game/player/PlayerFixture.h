#pragma once
// A flat floor and a player built in code: the capsule with its motor and
// controller, and a camera child carrying the look.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"

namespace game::test {

class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 50;

  PlayerFixture() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::Input::RegisterJoystickKit();
    engine::PhysicsWorld::Attach(world);
    engine::SceneObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};

    body = world.CreateObject("Player");
    body->tag = "Player";
    body->transform().SetPosition({0, 1.0f, 0});
    mover = body->AddComponent<engine::CapsuleMover>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    eyes->transform().SetLocalPosition({0, 0.7f, 0});
    eyes->AddComponent<engine::Camera>();
    look = eyes->AddComponent<Look>();
    motor = body->AddComponent<FirstPersonController>();
    motor->m_UseHeadBob = false;
    player = body->AddComponent<PlayerController>();
    Settle();
  }

  ~PlayerFixture() override {
    engine::Physics::SetGravity({0, -9.81f, 0});
    engine::Input::Reset();
  }

  /// One frame as long as a physics step, with this frame's input.
  void Step() {
    engine::Input::BeginFrame(kStep);
    world.Frame(kStep);
  }
  /// Runs physics-step-long frames for `seconds`.
  void Run(float seconds) {
    for (int n = static_cast<int>(seconds / kStep + 0.5f); n > 0; --n) Step();
  }
  /// Lets the capsule drop onto the floor and stand.
  void Settle() { Run(0.5f); }

  engine::World world;
  engine::SceneObject* body = nullptr;
  engine::SceneObject* eyes = nullptr;
  engine::CapsuleMover* mover = nullptr;
  Look* look = nullptr;
  FirstPersonController* motor = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace game::test
