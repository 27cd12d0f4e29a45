#pragma once
// Rights a car that lies on its side or roof, and levels it in the air.
// `rotationCorrection` is the strength, per axis of the body (x pitch, y yaw,
// z roll), of the pull toward level while airborne; with it at zero the tilt
// inputs can roll and flip the car freely. A car that stays upside down and
// nearly still for `flipDelay` seconds is lifted and put back on its wheels.
#include "engine/core/Component.h"

namespace engine {

class VehicleController;

class FlipControl : public Behaviour {
  ENGINE_CLASS(FlipControl, Behaviour)

 public:
  Vec3 rotationCorrection{4, 1, 4};
  /// The authored correction, copied when the part starts (switching off and on restores it).
  Vec3 rotationCorrectionStore{0};
  float flipDelay = 1.5f;       ///< seconds upside down before it is righted
  float maxFlipSpeed = 2;       ///< m/s; faster cars are still tumbling
  float upsideDownDot = 0.3f;   ///< the body's up · world up below which it counts as tipped
  float flipLift = 1;           ///< metres it is lifted when righted

  float upsideDownTime = 0;     ///< seconds it has lain tipped

  /// Off: no correction (free flips); on: the stored correction again.
  void SetRotationCorrectionEnabled(bool on);
  /// Puts the car on its wheels at once, keeping its heading.
  void FlipOver();

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void CorrectInAir();
  void WatchForTip(float step);
  Ref<VehicleController> vehicle_;
  bool storeTaken_ = false;
};

}  // namespace engine
