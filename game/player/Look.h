#pragma once
// The first-person view turning: touch drags on the right two thirds of the
// screen pitch the camera and yaw the character's body, both smoothed, plus
// the weapon handler's per-shot recoil. Sits on the camera's object, a child
// of the character.
//
// The sensitivity in use is worked out, never stored: the player's setting,
// halved while aiming, times the time keeper's factor (slow motion shortens
// the frame time it multiplies), so no order of aiming and slowing time can
// leave it changed.
#include "engine/core/Component.h"

namespace game {

class Look : public engine::Behaviour {
  ENGINE_CLASS(Look, engine::Behaviour)

 public:
  float pitch = 0;         // wanted camera pitch (negative looks up)
  float yaw = 0;           // wanted body yaw
  float iniSensitivity = 10;  // the player's setting, once the view has started
  float recoil = 0;        // subtracted from pitch in every look step
  float fPitch = 0;
  float fYaw = 0;

  void SetRecoil(float r) { recoil = r; }
  /// The view's rate now: a sixtieth of it is the degrees of turn per pixel
  /// of drag at normal speed (slow motion turns a drag by less, a stopped game not at all).
  float Sensitivity() const;
  /// Sets the sensitivity in use now (the setting follows from it).
  void SetSensitivity(float value);
  /// Aiming halves the sensitivity until it ends.
  void SetAiming(bool aiming) { aiming_ = aiming; }
  bool aiming() const { return aiming_; }
  /// Back to the player's setting: aiming ends.
  void ResetSensitivity() { aiming_ = false; }
  void SetYaw(float v) { yaw = v; }

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void ReadDrags(float sensitivity);
  void TurnCameraAndBody(float dt);
  float Factor() const;

  bool aiming_ = false;
};

}  // namespace game
