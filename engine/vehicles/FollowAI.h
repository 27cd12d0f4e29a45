#pragma once
// The driver of a traffic car: steers toward a target (an object, or a point
// when none is set), holds a speed limit, and brakes when a ray straight ahead
// meets something. Its presence marks a traffic car; switching it off lifts its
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

  // State.
  bool obstacleAhead = false;
  bool arrived = false;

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
  Ref<VehicleController> vehicle_;
};

}  // namespace engine
