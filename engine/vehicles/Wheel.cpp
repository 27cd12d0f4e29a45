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
// Turns the force a tyre could not pass to the road into a slip speed (m/s)
// for the marks and the wheel's spin; only its size matters.
constexpr float kSlipPerExcess = 20;
// Under this speed along the tyre a brake holds the car rather than locking.
constexpr float kLockSpeed = 1;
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
  if (!grounded) {
    // Free in the air: the brakes stop it, otherwise it slowly runs down.
    spinSpeed = brakeTorque > 0 ? 0 : spinSpeed * 0.98f + driveTorque * step * 0.05f;
    slipAngle = forwardSlip = load = 0;
    return;
  }
  Vec3 up = vehicle.transform().up();
  Vec3 v = body->GetPointVelocity(contactPoint);
  float compressionSpeed = -glm::dot(v, up);  // the body moving down presses the spring
  load = std::max(0.0f, suspensionSpring * compression + suspensionDamper * compressionSpeed);
  body->AddForceAtPosition(up * load, contactPoint);
  ApplyTyre(vehicle, *body, v, step);
}

void Wheel::ApplyTyre(const VehicleController& vehicle, RigidBody& body, Vec3 v, float step) {
  const Transform& car = vehicle.transform();
  Vec3 up = car.up(), n = contactNormal;
  Vec3 pointing = math::AngleAxis(steerAngle, up) * car.forward();
  Vec3 forward = math::Normalized(pointing - n * glm::dot(pointing, n));
  Vec3 side = glm::cross(n, forward);
  float vLong = glm::dot(v, forward), vLat = glm::dot(v, side);
  bool moving = glm::length(v - n * glm::dot(v, n)) > kSlipSpeed;
  slipAngle = moving ? std::atan2(std::abs(vLat), std::abs(vLong)) * kRadToDeg : 0;

  float r = EffectiveRadius();
  float grip = GripCurve(slipAngle) * (deflated ? flatGrip : 1);
  float longLimit = forwardGrip * grip * load, latLimit = sidewaysGrip * grip * load;
  Vec3 com = body.worldCenterOfMass();
  Vec3 at = contactPoint + up * (glm::dot(com - contactPoint, up) * vehicle.tyreForceHeight);
  // A brake stronger than the grip locks the wheel: it slides, and a sliding
  // tyre pushes straight against its motion, so it keeps little sideways hold.
  if (brakeTorque / r > longLimit && std::abs(vLong) > kLockSpeed) {
    Vec3 planar = v - n * glm::dot(v, n);
    body.AddForceAtPosition(-math::Normalized(planar) * (forwardGrip * slideGrip * grip * load), at);
    forwardSlip = -std::abs(vLong);
    spinSpeed = 0;
    return;
  }
  float share = vehicle.Mass() / static_cast<float>(std::max<size_t>(1, vehicle.wheels.size()));
  float stopping = share / step;  // the force that stops this wheel's share of the car in one step
  // Along the tyre: drive, then brakes and rolling resistance, which never push backwards.
  float resist = brakeTorque / r + (deflated ? flatResistance : rollingResistance) * load;
  float longDemand = driveTorque / r - std::clamp(vLong * stopping, -resist, resist);
  float fLong = std::clamp(longDemand, -longLimit, longLimit);
  // What the tyre spends along itself it lacks across (the friction ellipse).
  float along = longLimit > 0 ? fLong / longLimit : 0;
  float latCap = latLimit * std::sqrt(std::max(0.0f, 1 - along * along));
  float fLat = std::clamp(-vLat * stopping * kLateralResponse, -latCap, latCap);
  forwardSlip = (longDemand - fLong) / share * step * kSlipPerExcess;
  body.AddForceAtPosition(forward * fLong + side * fLat, at);
  spinSpeed = (vLong + forwardSlip) / r;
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
