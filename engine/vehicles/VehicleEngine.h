#pragma once
// The combustion engine: a torque curve over the revs, a gearbox shifted by
// hand or automatically, brakes, reverse on the brake pedal at a standstill,
// and a boost that burns a reserve. Its loop sound's pitch follows the revs
// and its volume the load: quiet at idle, full at full throttle high in the revs.
#include <vector>

#include "engine/vehicles/VehicleMotor.h"

namespace engine {

class AudioSource;

class VehicleEngine : public VehicleMotor {
  ENGINE_CLASS(VehicleEngine, VehicleMotor)

 public:
  // Tuning (content). The curve is (rpm, newton metres) points, rising rpm.
  std::vector<Vec2> torqueCurve{{1000, 180}, {3000, 240}, {4500, 260}, {6000, 230}, {7000, 180}};
  float idleRpm = 900;
  float maxRpm = 7000;
  std::vector<float> gearRatios{3.4f, 2.2f, 1.6f, 1.2f, 0.95f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float efficiency = 0.85f;
  bool automatic = true;
  float shiftUpRpm = 6200;
  float shiftDownRpm = 2600;
  float shiftTime = 0.25f;       ///< seconds without drive while a gear changes
  float engineBraking = 0.04f;   ///< share of the torque that slows the car off the throttle
  float brakeTorque = 3500;      ///< newton metres over all wheels at full brake
  float ebrakeTorque = 4000;     ///< newton metres over the e-brake wheels
  float reverseBelowSpeed = 1;   ///< m/s under which the brake pedal drives backwards
  float topSpeed = 60;           ///< m/s at which the drive fades out
  // Boost.
  bool canBoost = false;
  float boostReserve = 1;        ///< 0..1
  bool unlimitedBoost = false;   ///< while set the reserve is not consumed
  float boostAcceleration = 9;   ///< m/s² pushed along the heading while boosting
  float boostBurnRate = 0.25f;   ///< reserve per second
  float boostRecharge = 0;       ///< reserve per second while not boosting
  float boostTopSpeed = 70;      ///< m/s above which boost pushes no more
  // Sound.
  Ref<AudioSource> engineSound;  ///< looping; its pitch follows the revs, its volume the load
  float minPitch = 0.6f;
  float maxPitch = 2.0f;
  float idleVolume = 0.35f;      ///< the sound's volume at idle, off the throttle
  float fullVolume = 1;          ///< at full throttle and full revs

  // State.
  bool boosting = false;
  int gear = 1;                  ///< -1 reverse, 0 neutral, 1.. forward gears
  float rpm = 900;

  void Upshift();
  void Downshift();
  int GearCount() const { return static_cast<int>(gearRatios.size()); }
  /// The torque curve at `revs` (newton metres at full throttle).
  float TorqueAt(float revs) const;

  void Drive(VehicleController& vehicle, float step) override;
  float RevFraction() const override;
  bool IsBoosting() const override { return boosting; }

 private:
  float GearRatio() const;
  void ChooseDirection(VehicleController& vehicle, float forwardSpeed);
  void AutoShift();
  void UpdateRpm(const VehicleController& vehicle, float step);
  void ApplyDrive(VehicleController& vehicle, float throttle, float forwardSpeed);
  void ApplyBrakes(VehicleController& vehicle, float brake);
  void UpdateBoost(VehicleController& vehicle, float step);
  void UpdateSound(float throttle);
  float shiftTimer_ = 0;
};

}  // namespace engine
