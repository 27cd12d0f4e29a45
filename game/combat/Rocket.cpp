#include "game/combat/Rocket.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"

namespace game {

ENGINE_REGISTER(Rocket) {
  using Self = Rocket;
  type.Field("rig", &Self::rig)
      .Field("rocketSpawn", &Self::rocketSpawn)
      .Field("DestroyOnCollision", &Self::DestroyOnCollision)
      .Method("Fire", &Self::Fire)
      .Method("Reset", &Self::Reset)
      .Method("SpeedUp", &Self::SpeedUp)
      .Method("Explode", &Self::Explode);
}

void Rocket::OnCreate() { rig = GetComponent<engine::RigidBody>(); }

engine::RigidBody* Rocket::Body() {
  if (!rig) rig = GetComponent<engine::RigidBody>();
  return rig;
}

void Rocket::Reset() {
  if (engine::RigidBody* body = Body()) {
    body->velocity = engine::Vec3(0);
    body->angularVelocity = engine::Vec3(0);
  }
  if (rocketSpawn)
    transform().SetPositionAndRotation(rocketSpawn->transform().position(), rocketSpawn->transform().rotation());
}

void Rocket::Fire() {
  Reset();
  exploded_ = false;
  // The aiming ray must see this rocket where it now stands (it starts inside
  // its own shapes, which the ray then passes), not where it last blew up.
  engine::Physics::SyncTransforms();
  engine::Transform& t = transform();
  auto hit = engine::Physics::RayCast(t.position(), t.forward(), kAimRange, engine::kAllLayers);
  // Looking at the point keeps the heading and levels the roll.
  if (hit && hit->distance > 1e-4f) t.LookAt(hit->point);
  if (engine::RigidBody* body = Body()) body->velocity = t.forward() * kLaunchSpeed;
  Invoke("SpeedUp", kSpeedUpDelay);
  CancelInvoke("Explode");  // the fuse of an earlier flight that ended on something
  Invoke("Explode", kMaxFlightTime);
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->rocketLaunch);
}

void Rocket::SpeedUp() {
  if (engine::RigidBody* body = Body()) body->velocity = transform().forward() * kFlightSpeed;
}

// Whatever it meets: there is no friend or foe for a rocket.
void Rocket::OnTriggerEnter(engine::Collider&) { Explode(); }

void Rocket::Explode() {
  if (exploded_) return;
  CancelInvoke("Explode");
  exploded_ = true;
  if (GameManager::Instance) GameManager::Instance->MakeExplosion(transform().position(), kBlastRadius, kBlastForce);
  if (DestroyOnCollision)
    world().Destroy(&object());
  else
    object().SetActive(false);
}

}  // namespace game
