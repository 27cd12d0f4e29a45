/*
 * Analog inputs and held states are copied to the vehicle in every physics step, while one-shot
 * gear shifts are caught per frame. Both handlers do nothing until a vehicle is set.
 */
#include "game/controls/BasicInput1.h"

#include "engine/input/Input.h"
#include "engine/vehicles/VehicleController.h"

namespace game {

using engine::Input;

ENGINE_REGISTER(BasicInput1) {
  using Self = BasicInput1;
  type.Field("vp", &Self::vp)
      .Field("accelAxis", &Self::accelAxis)
      .Field("brakeAxis", &Self::brakeAxis)
      .Field("steerAxis", &Self::steerAxis)
      .Field("ebrakeAxis", &Self::ebrakeAxis)
      .Field("boostButton", &Self::boostButton)
      .Field("upshiftButton", &Self::upshiftButton)
      .Field("downshiftButton", &Self::downshiftButton)
      .Field("pitchAxis", &Self::pitchAxis)
      .Field("yawAxis", &Self::yawAxis)
      .Field("rollAxis", &Self::rollAxis);
}

void BasicInput1::OnStart() {
  // A vehicle already assigned is kept; the lookup on this object is only a fallback.
  if (!vp) vp = GetComponent<engine::VehicleController>();
}

void BasicInput1::OnFrame() {
  if (!vp) return;
  // A press is reported for a single frame, so it is polled here; a physics step could miss it or
  // see it twice.
  if (!upshiftButton.empty() && Input::GetButtonDown(upshiftButton)) vp->Upshift();
  if (!downshiftButton.empty() && Input::GetButtonDown(downshiftButton)) vp->Downshift();
}

void BasicInput1::OnPhysicsStep() {
  if (!vp) return;
  engine::VehicleController& car = *vp;
  // An empty name skips the setter altogether, so the vehicle keeps its last value instead of
  // getting 0.
  auto axis = [](const std::string& name, auto&& apply) {
    if (!name.empty()) apply(Input::GetAxis(name));
  };
  axis(accelAxis, [&](float v) { car.SetAccelerate(v); });
  axis(brakeAxis, [&](float v) { car.SetBrake(v); });
  axis(steerAxis, [&](float v) { car.SetSteer(v); });
  axis(ebrakeAxis, [&](float v) { car.SetEBrake(v); });
  if (!boostButton.empty()) car.boost = Input::GetButton(boostButton);
  axis(pitchAxis, [&](float v) { car.SetPitch(v); });
  axis(yawAxis, [&](float v) { car.SetYaw(v); });
  axis(rollAxis, [&](float v) { car.SetRoll(v); });
  // The shift names are read a second time as axes, which passes on how far they are held beside
  // the one-shot shifts of OnFrame.
  axis(upshiftButton, [&](float v) { car.upshiftHeld = v; });
  axis(downshiftButton, [&](float v) { car.downshiftHeld = v; });
}

}  // namespace game
