/*
 * Holds the latest pedal, wheel and boost values, clamped on entry through the setters, until they
 * are set again or released. The component enabled last becomes the one that Current returns,
 * through a reference shared by the whole file.
 */
#include "engine/vehicles/TouchInput.h"

#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(TouchInput) {
  type.Field("accelerate", &TouchInput::accelerate)
      .Field("brake", &TouchInput::brake)
      .Field("ebrake", &TouchInput::ebrake)
      .Field("steer", &TouchInput::steer)
      .Field("boost", &TouchInput::boost)
      .Method("SetAccelerate", &TouchInput::SetAccelerate)
      .Method("SetBrake", &TouchInput::SetBrake)
      .Method("SetEBrake", &TouchInput::SetEBrake)
      .Method("SetSteer", &TouchInput::SetSteer)
      .Method("SetBoost", &TouchInput::SetBoost)
      .Method("Release", &TouchInput::Release);
}

namespace {
// A weak reference: a world torn down without lifecycle calls leaves no
// pointer into it behind for the next world's cars.
Ref<TouchInput> current;
}

void TouchInput::SetAccelerate(float amount) { accelerate = math::Clamp01(amount); }
void TouchInput::SetBrake(float amount) { brake = math::Clamp01(amount); }
void TouchInput::SetEBrake(float amount) { ebrake = math::Clamp01(amount); }
void TouchInput::SetSteer(float amount) { steer = math::Clamp(amount, -1, 1); }
void TouchInput::SetBoost(bool on) { boost = on; }

void TouchInput::Release() {
  accelerate = brake = ebrake = steer = 0;
  boost = false;
}

TouchInput* TouchInput::Current() { return current.Get(); }

// Replaces any earlier holder without disabling it.
void TouchInput::OnEnable() { current = this; }

void TouchInput::OnDisable() {
  // Clears the reference only if it is still this one, so a holder that was replaced can go away
  // without unseating its successor. The input values themselves are kept.
  if (current == this) current.Reset();
}

void TouchInput::OnDestroy() {
  if (current == this) current.Reset();
}

}  // namespace engine
