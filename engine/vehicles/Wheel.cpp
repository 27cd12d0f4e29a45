#include "engine/vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"

namespace engine {

ENGINE_REGISTER(Wheel) {
  type.Field("radius", &Wheel::radius)
      .Field("suspensionDistance", &Wheel::suspensionDistance)
      .Field("suspensionSpring", &Wheel::suspensionSpring)
      .Field("suspensionDamper", &Wheel::suspensionDamper)
      .Field("forwardGrip", &Wheel::forwardGrip)
      .Field("sidewaysGrip", &Wheel::sidewaysGrip)
      .Field("peakSlipAngle", &Wheel::peakSlipAngle)
      .Field("slideSlipAngle", &Wheel::slideSlipAngle)
      .Field("slideGrip", &Wheel::slideGrip)
      .Field("steerFactor", &Wheel::steerFactor)
      .Field("driveFactor", &Wheel::driveFactor)
      .Field("brakeFactor", &Wheel::brakeFactor)
      .Field("ebrakeFactor", &Wheel::ebrakeFactor)
      .Field("rollingResistance", &Wheel::rollingResistance)
      .Field("flatRadius", &Wheel::flatRadius)
      .Field("flatGrip", &Wheel::flatGrip)
      .Field("flatResistance", &Wheel::flatResistance)
      .Field("deflateSound", &Wheel::deflateSound)
      .Field("visual", &Wheel::visual)
      .Field("grounded", &Wheel::grounded)
      .Field("deflated", &Wheel::deflated)
      .Field("contactPoint", &Wheel::contactPoint)
      .Field("contactNormal", &Wheel::contactNormal)
      .Field("compression", &Wheel::compression)
      .Field("slipAngle", &Wheel::slipAngle)
      .Field("forwardSlip", &Wheel::forwardSlip)
      .Field("steerAngle", &Wheel::steerAngle)
      .Field("spinSpeed", &Wheel::spinSpeed)
      .Field("load", &Wheel::load)
      .Method("Deflate", &Wheel::Deflate)
      .Method("Inflate", &Wheel::Inflate)
      .Method("Sliding", &Wheel::Sliding);
}

namespace {
constexpr float kRadToDeg = 57.29578f;
// Under this speed the slip angle means nothing (a car at rest points anywhere).
constexpr float kSlipSpeed = 0.5f;
// Cancelling a wheel's whole share of the sideways speed in one step rings;
// a little less settles.
constexpr float kLateralResponse = 0.6f;
}  // namespace

void Wheel::Deflate() {
  if (deflated) return;
  deflated = true;
  auto* vehicle = GetComponentInParent<VehicleController>();
  if (deflateSound && vehicle && vehicle->crashSource) vehicle->crashSource->PlayOneShot(deflateSound);
}

void Wheel::Inflate() { deflated = false; }

float Wheel::EffectiveRadius() const { return std::max(0.05f, radius - (deflated ? flatRadius : 0)); }

bool Wheel::Sliding() const {
  return grounded && (slipAngle > std::max(peakSlipAngle * 1.5f, peakSlipAngle + 4) || std::abs(forwardSlip) > 2);
}

void Wheel::OnStart() {
  auto* vehicle = GetComponentInParent<VehicleController>();
  if (!started_ && vehicle) {
    const Transform& car = vehicle->transform();
    mountLocal_ = glm::inverse(car.rotation()) * (transform().position() - car.position());
  }
  if (!visual && transform().childCount() > 0) visual = &transform().GetChild(0)->object();
  if (visual) {
    visualRest_ = visual->transform().localPosition();
    visualRestRotation_ = visual->transform().localRotation();
  }
  started_ = true;
}

float Wheel::GripCurve(float slip) const {
  if (slip <= peakSlipAngle) return 1;
  if (slip >= slideSlipAngle) return slideGrip;
  return math::Lerp(1.0f, slideGrip, math::InverseLerp(peakSlipAngle, slideSlipAngle, slip));
}

void Wheel::CastSuspension(const VehicleController& vehicle) {
  if (!started_) OnStart();
  const Transform& car = vehicle.transform();
  Vec3 up = car.up();
  Vec3 origin = car.position() + car.rotation() * mountLocal_ + up * suspensionDistance;
  float length = suspensionDistance + EffectiveRadius();
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  std::optional<RaycastHit> hit;
  if (physics && vehicle.rigidBody)
    hit = physics->RayCastIgnoring(*vehicle.rigidBody, origin, -up, length, static_cast<unsigned>(vehicle.groundMask));
  grounded = hit.has_value();
  if (!grounded) {
    compression = 0;
    return;
  }
  compression = std::clamp(length - hit->distance, 0.0f, suspensionDistance);
  contactPoint = hit->point;
  contactNormal = hit->normal;
}

void Wheel::ApplyForces(VehicleController& vehicle, float step) {
  RigidBody* body = vehicle.rigidBody;
  if (!body || step <= 0) return;
  float r = EffectiveRadius();
  if (!grounded) {
    // Free in the air: the brakes stop it, otherwise it slowly runs down.
    spinSpeed = brakeTorque > 0 ? 0 : spinSpeed * 0.98f + driveTorque * step * 0.05f;
    lastCompression_ = 0;
    slipAngle = forwardSlip = load = 0;
    return;
  }
  const Transform& car = vehicle.transform();
  Vec3 up = car.up();
  float compressionSpeed = (compression - lastCompression_) / step;
  lastCompression_ = compression;
  load = std::max(0.0f, suspensionSpring * compression + suspensionDamper * compressionSpeed);

  Vec3 n = contactNormal;
  Vec3 pointing = math::AngleAxis(steerAngle, up) * car.forward();
  Vec3 forward = math::Normalized(pointing - n * glm::dot(pointing, n));
  Vec3 side = glm::cross(n, forward);
  Vec3 v = body->GetPointVelocity(contactPoint);
  float vLong = glm::dot(v, forward), vLat = glm::dot(v, side);
  slipAngle = glm::length(v - n * glm::dot(v, n)) > kSlipSpeed ? std::atan2(std::abs(vLat), std::abs(vLong)) * kRadToDeg : 0;

  float grip = GripCurve(slipAngle) * (deflated ? flatGrip : 1);
  float share = vehicle.Mass() / std::max<size_t>(1, vehicle.wheels.size());
  float stopping = share / step;  // force that stops this wheel's share in one step

  // Along the tyre: drive, brakes and rolling resistance (these two never push backwards).
  float resist = brakeTorque / r + (deflated ? flatResistance : rollingResistance) * load;
  float longDemand = driveTorque / r - std::clamp(vLong * stopping, -resist, resist);
  float latDemand = -vLat * stopping * kLateralResponse;
  float longLimit = forwardGrip * grip * load, latLimit = sidewaysGrip * grip * load;
  float fLong = std::clamp(longDemand, -longLimit, longLimit);
  float fLat = std::clamp(latDemand, -latLimit, latLimit);
  // Braking or spinning uses up grip that cornering then lacks (the friction ellipse).
  float used = std::hypot(longLimit > 0 ? fLong / longLimit : 0, latLimit > 0 ? fLat / latLimit : 0);
  if (used > 1) fLong /= used, fLat /= used;
  forwardSlip = (longDemand - fLong) / share * step * 20;

  Vec3 com = body->worldCenterOfMass();
  Vec3 at = contactPoint + up * (glm::dot(com - contactPoint, up) * vehicle.tyreForceHeight);
  body->AddForceAtPosition(up * load, contactPoint);
  body->AddForceAtPosition(forward * fLong + side * fLat, at);
  spinSpeed = (vLong + forwardSlip) / r;
  if (brakeTorque / r > std::abs(fLong) + longLimit && std::abs(vLong) > 1) spinSpeed = 0;  // locked
}

void Wheel::UpdateVisual(float deltaTime) {
  if (!visual) return;
  spinAngle_ = math::Repeat360(spinAngle_ + spinSpeed * kRadToDeg * deltaTime);
  float drop = deflated ? flatRadius : 0;
  Transform& t = visual->transform();
  t.SetLocalPosition(visualRest_ + Vec3(0, compression - drop, 0));
  t.SetLocalRotation(math::AngleAxis(steerAngle, math::kUp) * math::AngleAxis(spinAngle_, math::kRight) * visualRestRotation_);
}

}  // namespace engine
