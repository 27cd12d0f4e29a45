#pragma once
// The first-person view turning: touch drags on the right two thirds of the
// screen pitch the camera and yaw the character's body, both smoothed, plus
// the weapon handler's per-shot recoil. Sits on the camera's object, a child
// of the character.
#include "engine/core/Component.h"

namespace game {

class Look : public engine::Behaviour {
  ENGINE_CLASS(Look, engine::Behaviour)

 public:
  float sensitivity = 10;  // a sixtieth of it is the degrees of turn per pixel of drag
  float pitch = 0;         // wanted camera pitch (negative looks up)
  float yaw = 0;           // wanted body yaw
  float iniSensitivity = 0;
  float recoil = 0;        // subtracted from pitch in every look step
  float fPitch = 0;
  float fYaw = 0;

  void SetRecoil(float r) { recoil = r; }
  /// Back to the sensitivity captured at start (after the stored setting).
  void ResetSensitivity() { sensitivity = iniSensitivity; }
  void SetYaw(float v) { yaw = v; }

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void ReadDrags();
  void TurnCameraAndBody(float dt);
};

}  // namespace game
