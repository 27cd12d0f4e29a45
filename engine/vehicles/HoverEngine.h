#pragma once
// The engine of a hover car: no wheels touch the road. Its hover wheels hold
// the body up; thrust pushes along the heading, steering turns the body, and
// sideways drift is damped. The hover distance the HUD slider sets is kept
// within [minHoverHeight, maxHoverHeight].
#include <vector>

#include "engine/vehicles/VehicleMotor.h"

namespace engine {

class HoverWheel;
class AudioSource;

class HoverEngine : public VehicleMotor {
  ENGINE_CLASS(HoverEngine, VehicleMotor)

 public:
  /// Found among the vehicle's children at start when left empty.
  std::vector<Ref<HoverWheel>> hoverWheels;
  int minHoverHeight = 1;
  int maxHoverHeight = 5;
  float thrust = 14;          ///< m/s² at full throttle
  float reverseThrust = 7;    ///< m/s² on the brake at a standstill or backwards
  float brakeDeceleration = 12;
  float maxSpeed = 45;
  float turnRate = 90;        ///< degrees per second at full steer
  float turnResponse = 4;     ///< how fast the yaw rate follows the steer, per second
  float lateralGrip = 3;      ///< share of the sideways speed removed per second
  float drag = 0.2f;          ///< share of the speed removed per second off the throttle
  float levelling = 8;        ///< pull toward level, per second, while hovering
  Ref<AudioSource> engineSound;  ///< looping; pitch and volume rise with the throttle
  float minPitch = 0.8f;
  float maxPitch = 1.6f;
  float idleVolume = 0.35f;
  float fullVolume = 1;

  /// The hover distance actually held for `requested`: clamped to the limits.
  float HeightFor(float requested) const;
  int HoverWheelCount() const { return static_cast<int>(hoverWheels.size()); }
  int GroundedCount() const;

  void Drive(VehicleController& vehicle, float step) override;
  float RevFraction() const override;
  bool Unsettled() const override;

 protected:
  void OnStart() override;

 private:
  void Lift(VehicleController& vehicle);
  void Push(VehicleController& vehicle, float step);
  void Turn(VehicleController& vehicle, float step);
  void Level(VehicleController& vehicle, float step);
  float revs_ = 0;
};

}  // namespace engine
