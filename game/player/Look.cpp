#include "game/player/Look.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/ProgressManager.h"

namespace game {
namespace {

constexpr float kTunedFrame = 1 / 60.0f;

}  // namespace

ENGINE_REGISTER(Look) {
  using Self = Look;
  type.Property("sensitivity", &Self::Sensitivity, &Self::SetSensitivity)
      .Field("pitch", &Self::pitch)
      .Field("yaw", &Self::yaw)
      .Field("iniSensitivity", &Self::iniSensitivity)
      .Field("recoil", &Self::recoil)
      .Field("fPitch", &Self::fPitch)
      .Field("fYaw", &Self::fYaw)
      .Method("SetRecoil", &Self::SetRecoil)
      .Method("ResetSensitivity", &Self::ResetSensitivity)
      .Method("SetYaw", &Self::SetYaw);
}

void Look::OnStart() {
  yaw = engine::math::EulerAngles(transform().rotation()).y;
  if (ProgressManager::Instance) iniSensitivity = ProgressManager::Instance->sensitivity;
}

float Look::Factor() const { return (aiming_ ? 0.5f : 1.0f) * TimeKeeper::ViewFactor(world()); }

float Look::Sensitivity() const { return iniSensitivity * Factor(); }

void Look::SetSensitivity(float value) { iniSensitivity = value / Factor(); }

void Look::OnLateFrame() {
  // The view belongs to the character; a camera taken off it is someone else's to turn.
  if (!transform().parent()) return;
  float dt = engine::Time::deltaTime();
  ReadDrags(Sensitivity());
  // The clamp comes first, so a shot can kick the view past the limit for a moment.
  pitch = engine::math::Clamp(pitch, -70, 70) - recoil;
  TurnCameraAndBody(dt);
}

void Look::ReadDrags(float sensitivity) {
  // The left third belongs to the joystick.
  int leftEdge = engine::Screen::width() / 3;
  // A drag turns the view by its length alone: the sensitivity is tuned as
  // degrees per pixel per second at sixty frames a second, and scaling by the
  // frame's own length would turn one drag differently from the next as the
  // frame rate wanders. The time scale still counts, as the frame time did:
  // the time keeper's factor for slow motion is made to be multiplied by it.
  float degreesPerPixel = sensitivity * kTunedFrame * engine::Time::timeScale();
  for (const engine::Touch& t : engine::Input::Touches()) {
    if (t.position.x <= static_cast<float>(leftEdge) || t.phase != engine::TouchPhase::Moved) continue;
    pitch -= t.deltaPosition.y * degreesPerPixel;
    yaw += t.deltaPosition.x * degreesPerPixel;
  }
}

void Look::TurnCameraAndBody(float dt) {
  namespace math = engine::math;
  fPitch = math::Lerp(fPitch, pitch, dt * 30);
  transform().SetLocalRotation(math::Lerp(transform().localRotation(), math::Euler(fPitch, 0, 0), dt * 20));
  fYaw = math::Lerp(fYaw, yaw, dt * 30);
  engine::Transform& body = *transform().parent();
  body.SetRotation(math::Lerp(body.rotation(), math::Euler(0, fYaw, 0), dt * 20));
}

}  // namespace game
