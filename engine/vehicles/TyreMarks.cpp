/*
 * Turns tyre slide into particles, one emitter per wheel index. Each physics step measures how
 * fast a sliding wheel scrubs, moves that wheel's emitter to the contact point and emits by
 * distance slid, not by time. `EmitterFor` makes an emitter on first need and keeps it for later
 * steps. `OnDestroy` removes what was made.
 */
#include "engine/vehicles/TyreMarks.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/Wheel.h"

namespace engine {

ENGINE_REGISTER(TyreMarks) {
  type.Field("skidPs", &TyreMarks::skidPs)
      .Field("particlesPerMetre", &TyreMarks::particlesPerMetre)
      .Field("minSlideSpeed", &TyreMarks::minSlideSpeed);
}

void TyreMarks::OnCreate() { vehicle_ = GetComponentInParent<VehicleController>(); }

void TyreMarks::OnDestroy() {
  for (Ref<ParticleSystem>& e : emitters_)
    if (e) world().Destroy(&e->object());
  emitters_.clear();
}

void TyreMarks::OnPhysicsStep() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  float step = Time::fixedDeltaTime();
  const auto& wheels = vehicle_->wheels;
  if (owed_.size() < wheels.size()) owed_.resize(wheels.size(), 0);
  for (size_t i = 0; i < wheels.size(); ++i) {
    Wheel* w = wheels[i];
    if (!w || !w->Sliding()) continue;
    Vec3 v = vehicle_->rigidBody->GetPointVelocity(w->contactPoint);
    // Sideways scrub and lengthwise slip are added as magnitudes, so a locked or spinning wheel
    // leaves marks even with no sideways motion.
    float slide = std::abs(glm::dot(v, w->transform().right())) + std::abs(w->forwardSlip);
    if (slide < minSlideSpeed) continue;
    ParticleSystem* emitter = EmitterFor(i);
    // Leaves the whole loop: the wheels share one template, so the next wheel would fail as well.
    if (!emitter) return;
    emitter->transform().SetPosition(w->contactPoint);
    // At 3 m/s of slide, a 0.02 s step and 2 particles per metre, each step owes 0.12. The ninth
    // step reaches 1.08, emits one particle and carries 0.08 over; without the carry, slow slides
    // would emit nothing.
    owed_[i] += slide * step * particlesPerMetre;
    int count = static_cast<int>(owed_[i]);
    owed_[i] -= static_cast<float>(count);
    if (count > 0) emitter->Emit(count);
  }
}

ParticleSystem* TyreMarks::EmitterFor(size_t wheel) {
  if (emitters_.size() <= wheel) emitters_.resize(wheel + 1);
  if (emitters_[wheel]) return emitters_[wheel];
  if (!skidPs) {
    if (!missingLogged_) Log::Warning("TyreMarks on ", name(), ": no skid particle template (skidPs)");
    missingLogged_ = true;
    return nullptr;
  }
  SceneObject* copy = skidPs->Instantiate(&vehicle_->transform());
  ParticleSystem* emitter = copy ? copy->GetComponentInChildren<ParticleSystem>() : nullptr;
  if (!emitter) {
    if (copy) world().Destroy(copy);
    if (!missingLogged_) Log::Warning("TyreMarks on ", name(), ": the skid template has no particle system");
    missingLogged_ = true;
    return nullptr;
  }
  emitter->Stop();  // it emits only where a tyre slides
  emitters_[wheel] = emitter;
  return emitter;
}

}  // namespace engine
