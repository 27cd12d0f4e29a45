#pragma once
// The root of a vehicle: the inputs that drivers (the player's controls, the
// traffic driver) set, the wheels and the engine part, and what the cameras
// and the game read back. Every physics step it finds the ground under each
// wheel, lets its engine part drive, steers and applies the tyre forces, and
// turns the body in the air by the tilt inputs. A switched-off vehicle takes
// no calls and its body leaves the simulation.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSource;
class HoverEngine;
class RigidBody;
class VehicleEngine;
class VehicleMotor;
class Wheel;
struct Collision;

class VehicleController : public Behaviour {
  ENGINE_CLASS(VehicleController, Behaviour)

 public:
  // Parts, found on the object and its children at creation when unset.
  Ref<RigidBody> rigidBody;
  Ref<AudioSource> crashSource;  ///< horns and hits
  Ref<VehicleMotor> motor;       ///< a VehicleEngine or a HoverEngine
  std::vector<Ref<Wheel>> wheels;

  // Tuning (content).
  float maxSteerAngle = 35;       ///< degrees at full steer, at a standstill
  float steerAngleAtSpeed = 12;   ///< degrees at full steer at `fastSpeed`
  float fastSpeed = 30;           ///< m/s
  float steerSpeed = 4;           ///< full steer ranges per second the wheels turn
  Vec3 centerOfMass{0, -0.3f, 0}; ///< local; low keeps the car on its wheels
  bool overrideCenterOfMass = true;
  float airControl = 3;           ///< rad/s² from full yaw, pitch or roll input in the air
  float downforce = 0.5f;         ///< newtons per (m/s)² per tonne, pushing onto the road
  float tyreForceHeight = 0.6f;   ///< share of the way from the road up to the centre of mass
                                  ///< where tyre forces act (higher: less body roll)
  int groundMask = -5;            ///< layers the wheels stand on (all but "Ignore Raycast")
  float restAfter = 1;            ///< seconds still with no input before the body sleeps
  float cameraDistance = 0;       ///< added to the chase camera's distance
  float cameraHeight = 0;         ///< added to the chase camera's height
  // Crash sounds.
  std::vector<std::shared_ptr<AudioClip>> crashClips;
  float crashSpeed = 4;           ///< m/s of impact from which a hit sounds
  float loudCrashSpeed = 15;      ///< full volume from here

  // Inputs, kept until changed.
  bool boost = false;
  float upshiftHeld = 0;
  float downshiftHeld = 0;
  void SetAccelerate(float amount);  ///< 0..1
  void SetBrake(float amount);       ///< 0..1
  void SetEBrake(float amount);      ///< 0..1
  void SetSteer(float amount);       ///< -1..1
  void SetYaw(float amount);         ///< -1..1, air control
  void SetPitch(float amount);       ///< -1..1, air control
  void SetRoll(float amount);        ///< -1..1, air control
  void Upshift();
  void Downshift();
  float accelInput() const { return accel_; }
  float brakeInput() const { return brake_; }
  float ebrakeInput() const { return ebrake_; }
  float steerInput() const { return steer_; }
  float yawInput() const { return yaw_; }
  float pitchInput() const { return pitch_; }
  float rollInput() const { return roll_; }

  // Read back.
  VehicleEngine* Engine() const;  ///< the motor when it is a combustion engine
  HoverEngine* Hover() const;     ///< the motor when it is a hover engine
  int GroundedWheelCount() const;
  /// Magnitude of the body's velocity, m/s.
  float Speed() const;
  /// Velocity along the heading (negative backwards).
  float ForwardSpeed() const;
  /// A frame whose up axis is the heading along the ground and whose forward
  /// axis is the ground normal (the body's up while airborne).
  Quat GroundFrame() const;
  Vec3 GroundNormal() const;
  Vec3 Heading() const;
  /// Total mass of the body (1 without one).
  float Mass() const;

  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

 private:
  void FindParts();
  void Steer(float step);
  void AirControl();
  void Downforce();
  void ShiftsHeld();

  float accel_ = 0, brake_ = 0, ebrake_ = 0, steer_ = 0;
  float yaw_ = 0, pitch_ = 0, roll_ = 0;
  bool Resting(float step);
  float steerNow_ = 0;  // smoothed steering, -1..1
  float stillTime_ = 0;
  bool upHeldBefore_ = false, downHeldBefore_ = false;
};

}  // namespace engine
