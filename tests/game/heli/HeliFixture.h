#pragma once
// The driving fixture with what flying adds: the HUD's helicopter controls,
// the helicopter camera rig, and the helicopter template from content.
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/CameraSmoothFollow.h"
#include "game/controls/HeliPropeller.h"
#include "game/controls/HeliSounds.h"
#include "game/controls/HeliWeapons.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {

class HeliTest : public DrivingTest {
 protected:
  HeliTest() {
    ui->HeliControls = Panel("HeliControls", false);
    SceneObject* rig = world.CreateObject("HeliCamera");
    rig->SetActive(false);
    heliCam = rig->AddComponent<CameraSmoothFollow>();
    gm->heliCam = heliCam;
  }

  /// The helicopter from content, resting on its skids at `at`, facing +z.
  engine::HeliController* Heli(Vec3 at = {0, 1.02f, 0}) {
    auto t = engine::Template::Load("templates/vehicles/helicopter.json");
    EXPECT_TRUE(t);
    SceneObject* o = t ? t->Instantiate(at, engine::math::Identity()) : nullptr;
    return o ? o->GetComponent<engine::HeliController>() : nullptr;
  }

  /// A helicopter held where it is with its engine at `power` of its maximum
  /// (its body kinematic, so it neither flies nor spools).
  engine::HeliController* HeldHeli(float power, Vec3 at = {0, 1.02f, 0}) {
    engine::HeliController* heli = Heli(at);
    heli->rigidBody->isKinematic = true;
    heli->engineForce = power * heli->maxEngineForce;
    return heli;
  }

  static HeliPropeller& Rotor(engine::HeliController& heli, const char* name) {
    return *heli.transform().Find(name)->object().GetComponent<HeliPropeller>();
  }

  /// A free box of `mass` floating (no gravity) at `centre`.
  engine::RigidBody* Floating(const char* name, Vec3 centre, float mass, Vec3 size = {1, 1, 1}) {
    auto* body = Box(name, centre, size)->AddComponent<engine::RigidBody>();
    body->mass = mass;
    body->useGravity = false;
    return body;
  }

  CameraSmoothFollow* heliCam = nullptr;
};

}  // namespace game::test
