#include "engine/vehicles/FollowAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {
namespace {

// Half a car's width, for the rays that look ahead of it.
constexpr float kHalfWidth = 0.8f;

}  // namespace

ENGINE_REGISTER(FollowAI) {
  type.Field("target", &FollowAI::target)
      .Field("targetPoint", &FollowAI::targetPoint)
      .Field("hasTargetPoint", &FollowAI::hasTargetPoint)
      .Field("speedLimit", &FollowAI::speedLimit)
      .Field("arriveDistance", &FollowAI::arriveDistance)
      .Field("steerGain", &FollowAI::steerGain)
      .Field("throttleGain", &FollowAI::throttleGain)
      .Field("lookAhead", &FollowAI::lookAhead)
      .Field("lookAheadPerSpeed", &FollowAI::lookAheadPerSpeed)
      .Field("rayHeight", &FollowAI::rayHeight)
      .Field("rayForward", &FollowAI::rayForward)
      .Field("obstacleMask", &FollowAI::obstacleMask)
      .Field("backOffAfter", &FollowAI::backOffAfter)
      .Field("backOffFor", &FollowAI::backOffFor)
      .Field("obstacleAhead", &FollowAI::obstacleAhead)
      .Field("arrived", &FollowAI::arrived)
      .Field("blockedTime", &FollowAI::blockedTime)
      .Field("backingTime", &FollowAI::backingTime)
      .Method("SetTargetPoint", &FollowAI::SetTargetPoint)
      .Method("Destination", &FollowAI::Destination)
      .Method("HasDestination", &FollowAI::HasDestination);
}

void FollowAI::OnCreate() { vehicle_ = GetComponentInParent<VehicleController>(); }

void FollowAI::SetTarget(SceneObject* object) {
  target = object;
  arrived = false;
}

void FollowAI::SetTargetPoint(Vec3 point) {
  targetPoint = point;
  hasTargetPoint = true;
  arrived = false;
}

bool FollowAI::HasDestination() const { return target || hasTargetPoint; }

// An object wins over a point, and its position is read afresh on each call, so a moving target is
// followed. With neither set this returns the bare targetPoint, so ask HasDestination first.
Vec3 FollowAI::Destination() const { return target ? target->transform().position() : targetPoint; }

// Clears the inputs of the last step so that none of them outlives this driver.
void FollowAI::OnDisable() {
  if (!vehicle_) return;
  vehicle_->SetAccelerate(0);
  vehicle_->SetBrake(0);
  vehicle_->SetSteer(0);
  obstacleAhead = false;
}

void FollowAI::OnPhysicsStep() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  VehicleController& car = *vehicle_;
  if (!HasDestination()) {
    car.SetAccelerate(0);
    car.SetSteer(0);
    car.SetBrake(car.Speed() > 0.5f ? 1.0f : 0.0f);
    return;
  }
  const Transform& t = car.transform();
  Vec3 up = VehiclePhysics::WorldUp();
  Vec3 toTarget = math::ProjectOnPlane(Destination() - t.position(), up);
  arrived = glm::length(toTarget) <= arriveDistance;
  Vec3 heading = math::ProjectOnPlane(t.forward(), up);
  float error = glm::length(toTarget) > 1e-3f ? math::SignedAngle(heading, toTarget, up) : 0;  // degrees, right +
  float steer = std::clamp(error * 0.01745329f * steerGain, -1.0f, 1.0f);
  car.SetSteer(steer);
  if (BackingOff(car, steer, Time::deltaTime())) return;
  obstacleAhead = LookForObstacle();
  float speed = car.ForwardSpeed();
  // Slow for sharp turns: the limit falls to a third at a right angle.
  float limit = speedLimit * math::Lerp(1.0f, 0.33f, math::Clamp01(std::abs(error) / 90));
  if (arrived || obstacleAhead) {
    car.SetAccelerate(0);
    car.SetBrake(speed > 0.3f ? 1.0f : 0.0f);
    return;
  }
  car.SetAccelerate(math::Clamp01((limit - speed) * throttleGain));
  car.SetBrake(speed > limit + 2 ? math::Clamp01((speed - limit) * 0.2f) : 0.0f);
}

bool FollowAI::BackingOff(VehicleController& car, float steer, float dt) {
  if (backingTime > 0) {
    backingTime -= dt;
    car.SetAccelerate(0);
    car.SetBrake(1);  // reverse gear once stopped
    // Backing with the wheels turned away from the target swings the nose toward it.
    car.SetSteer(-backOffSide_);
    obstacleAhead = false;
    return true;
  }
  bool heldUp = obstacleAhead && !arrived && std::abs(car.ForwardSpeed()) < 1;
  blockedTime = heldUp ? blockedTime + dt : 0;
  if (blockedTime < backOffAfter) return false;
  blockedTime = 0;
  backingTime = backOffFor;
  // Toward the target's side; straight ahead, each turn the other way than last time.
  backOffSide_ = std::abs(steer) > 0.05f ? (steer > 0 ? 1.0f : -1.0f) : -backOffSide_;
  return false;
}

bool FollowAI::LookForObstacle() {
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  if (!physics) return false;
  const Transform& t = vehicle_->transform();
  Vec3 nose = t.position() + t.up() * rayHeight + t.forward() * rayForward;
  float length = lookAhead + std::max(0.0f, vehicle_->ForwardSpeed()) * lookAheadPerSpeed;
  // Across the car's width, not down its middle alone: a car driving on after
  // backing out of a jam meets what it drove round at an angle.
  for (float side : {0.0f, -kHalfWidth, kHalfWidth}) {
    if (physics->RayCastIgnoring(*vehicle_->rigidBody, nose + t.right() * side, t.forward(), length,
                                 static_cast<unsigned>(obstacleMask)))
      return true;
  }
  return false;
}

}  // namespace engine
