/*
 * Pushes a rigid body hit by this object's particles straight away from the object with force 5 at
 * any distance, and logs the tag of whatever was hit.
 */
#include "game/fx/ssss.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

ENGINE_REGISTER(ssss) {}

void ssss::OnParticleCollision(engine::SceneObject& other) {
  if (auto* body = other.GetComponent<engine::RigidBody>()) {
    engine::Vec3 away = engine::math::Normalized(other.transform().position() - transform().position());
    body->AddForce(away * 5.0f, engine::ForceMode::Force);
  }
  engine::Log::Info(other.tag);
}

}  // namespace game
