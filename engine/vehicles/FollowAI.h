#pragma once
// The driver of a traffic car: steers toward a target (an object, or a point
// when none is set), holds a speed limit, and brakes when a ray straight ahead
// meets something; held up for long, it reverses out with its wheels turned,
// so that two cars nose to nose do not wait for each other for ever. Its presence marks a traffic car; switching it off lifts its
// feet off the pedals so another driver can take over.
#include "engine/core/Component.h"

namespace engine {

class SceneObject;
class VehicleController;

class FollowAI : public Behaviour {
  ENGINE_CLASS(FollowAI, Behaviour)

 public:
  Ref<SceneObject> target;        ///< followed when set
  Vec3 targetPoint{0};            ///< followed when no target object is set
  bool hasTargetPoint = false;
  float speedLimit = 12;          ///< m/s
  float arriveDistance = 3;       ///< metres at which the target counts as reached
  float steerGain = 1.5f;         ///< steer per radian of heading error
  float throttleGain = 0.5f;      ///< accelerate per m/s under the limit
  float lookAhead = 6;            ///< metres of ray ahead at a standstill
  float lookAheadPerSpeed = 0.6f; ///< more metres per m/s
  float rayHeight = 0.6f;         ///< above the car's origin
  float rayForward = 2.4f;        ///< ahead of the car's origin (its nose)
  int obstacleMask = -1;          ///< layers that make it brake
  float backOffAfter = 3;         ///< seconds held up by an obstacle before it reverses out
  float backOffFor = 1.5f;        ///< seconds of reversing, wheels turned, before it drives on

  // State.
  bool obstacleAhead = false;
  bool arrived = false;
  float blockedTime = 0;          ///< how long an obstacle has held it up
  float backingTime = 0;          ///< reversing out while above 0

  void SetTarget(SceneObject* object);
  void SetTargetPoint(Vec3 point);
  /// Where it drives to now.
  Vec3 Destination() const;
  bool HasDestination() const;

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  bool LookForObstacle();
  /// Counts the time held up; true while it reverses out of a jam.
  bool BackingOff(VehicleController& car, float steer, float dt);
  float backOffSide_ = 1;
  Ref<VehicleController> vehicle_;
};

}  // namespace engine
