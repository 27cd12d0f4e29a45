#pragma once
// One wheel of a vehicle: a suspension spring over a ray cast from the wheel's
// mount, a tyre whose grip falls off once it slides, and a visual child that
// spins and steers. The wheel's object is the mount, placed where the wheel's
// centre sits with the spring fully extended; the ray starts `suspensionDistance`
// above it. The vehicle root drives its wheels each physics step (they have no
// calls of their own), so a wheel costs nothing beyond its vehicle.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class RigidBody;
class SceneObject;
class VehicleController;

class Wheel : public Component {
  ENGINE_CLASS(Wheel, Component)

 public:
  // Tuning (content).
  float radius = 0.35f;
  float suspensionDistance = 0.25f;  ///< travel of the spring, metres
  float suspensionSpring = 35000;    ///< newtons per metre of compression
  float suspensionDamper = 4000;     ///< newtons per metre per second
  float forwardGrip = 1.2f;          ///< friction coefficient along the tyre at best slip
  float sidewaysGrip = 1.1f;         ///< friction coefficient across the tyre at best slip
  float peakSlipAngle = 8;           ///< degrees of slip at which the tyre grips best
  float slideSlipAngle = 30;         ///< degrees from which the tyre is fully sliding
  float slideGrip = 0.65f;           ///< share of the best grip left when fully sliding
  float steerFactor = 0;             ///< share of the vehicle's steering angle (front wheels 1)
  float driveFactor = 0;             ///< share of the engine's torque (driven wheels > 0)
  float brakeFactor = 1;             ///< share of the brake torque
  float ebrakeFactor = 0;            ///< share of the e-brake (rear wheels 1)
  float rollingResistance = 0.015f;  ///< share of the load that rolling costs
  // A flat tyre: smaller, grips less and drags, so the car pulls to its side.
  float flatRadius = 0.08f;          ///< metres the radius loses when flat
  float flatGrip = 0.45f;            ///< share of the grip a flat tyre keeps
  float flatResistance = 0.25f;      ///< rolling resistance of a flat tyre
  std::shared_ptr<AudioClip> deflateSound;  ///< played on the vehicle's crash source
  /// The visual child that spins and steers; the first child when unset.
  Ref<SceneObject> visual;

  // State (read by the game, the camera, the stunt detector and the tyre marks).
  bool grounded = false;
  bool deflated = false;
  Vec3 contactPoint{0};
  Vec3 contactNormal{0, 1, 0};
  float compression = 0;    ///< metres of the travel in use
  float slipAngle = 0;      ///< degrees between where the tyre points and where it moves
  float forwardSlip = 0;    ///< wheel spin (+) or lock (-) in metres per second
  float steerAngle = 0;     ///< degrees, set by the vehicle
  float driveTorque = 0;    ///< newton metres, set by the engine part
  float brakeTorque = 0;    ///< newton metres, set by the engine part
  float spinSpeed = 0;      ///< radians per second about the axle
  float load = 0;           ///< newtons the spring carries

  /// Lets the air out: the tyre shrinks, grips less and drags.
  void Deflate();
  /// Pumps it up again (repairs).
  void Inflate();
  float EffectiveRadius() const;
  /// True while the tyre slides (sideways or spinning/locked) on the ground.
  bool Sliding() const;

  // Called by the vehicle root, in this order, every physics step.
  void CastSuspension(const VehicleController& vehicle);
  void ApplyForces(VehicleController& vehicle, float step);
  /// Moves the visual child (every frame while the vehicle is active).
  void UpdateVisual(float deltaTime);

 protected:
  void OnStart() override;

 private:
  float GripCurve(float slipDegrees) const;
  void ApplyTyre(const VehicleController& vehicle, RigidBody& body, Vec3 pointVelocity, float step);
  Vec3 mountLocal_{0};      // the mount in the vehicle's axes, taken at start
  Vec3 visualRest_{0};      // the visual child's local pose at start
  Quat visualRestRotation_{1, 0, 0, 0};
  float spinAngle_ = 0;     // degrees
  bool started_ = false;
};

}  // namespace engine
