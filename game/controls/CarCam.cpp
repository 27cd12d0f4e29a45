/*
 * Mouse movement is smoothed into rig angles each frame, and the camera child then eases to its
 * resting place or to the blocking point. The physics step decides which, passing viewBlocked and
 * camTarPos to the next frame.
 */
#include "game/controls/CarCam.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace game {

namespace math = engine::math;

ENGINE_REGISTER(CarCam) {
  using Self = CarCam;
  type.Field("cam", &Self::cam)
      .Field("camStartPos", &Self::camStartPos)
      .Field("camTarPos", &Self::camTarPos)
      .Field("viewBlocked", &Self::viewBlocked)
      .Field("mouseLook", &Self::mouseLook)
      .Field("smoothV", &Self::smoothV)
      .Field("sensitivity", &Self::sensitivity)
      .Field("smoothing", &Self::smoothing);
}

void CarCam::OnStart() {
  // A first child replaces any assigned camera; its starting local position becomes the resting
  // place.
  if (transform().childCount() > 0) cam = &transform().GetChild(0)->object();
  if (cam) camStartPos = cam->transform().localPosition();
}

void CarCam::OnFrame() {
  engine::Vec2 md(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
  // Scaling up by smoothing offsets the division below. With the defaults one unit of mouse adds
  // 5, then 2.5, and so on, 10 degrees in total. Smoothing must not be 0.
  md *= sensitivity * smoothing;
  float t = 1.0f / smoothing;
  smoothV = engine::Vec2(math::Lerp(smoothV.x, md.x, t), math::Lerp(smoothV.y, md.y, t));
  mouseLook += smoothV;
  mouseLook.y = std::clamp(mouseLook.y, -50.0f, 30.0f);
  transform().SetRotation(math::Euler(-mouseLook.y, mouseLook.x, 0));
  if (!cam) return;
  engine::Transform& child = cam->transform();
  float dt = engine::Time::deltaTime();
  // The hit point is in world space, the resting place in the rig's space.
  if (viewBlocked)
    child.SetPosition(math::Lerp(child.position(), camTarPos, std::clamp(20 * dt, 0.0f, 1.0f)));
  else
    child.SetLocalPosition(math::Lerp(child.localPosition(), camStartPos, std::clamp(10 * dt, 0.0f, 1.0f)));
}

void CarCam::OnPhysicsStep() {
  if (!cam) return;
  auto hit = engine::Physics::LineCast(transform().position(), cam->transform().position(), kViewMask);
  viewBlocked = hit.has_value();
  if (hit) camTarPos = hit->point;
}

}  // namespace game
