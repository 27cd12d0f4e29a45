/*
 * Hands the unscaled delta of a frame's start straight to the engine's input and advertising code,
 * keeping no state.
 */
#include "apps/sandtown/FrameServices.h"

#include "engine/input/Input.h"
#include "engine/platform/AdService.h"

namespace sandtown {

void InputService::BeginFrame(float unscaledDelta) { engine::Input::BeginFrame(unscaledDelta); }

void AdvertisingService::BeginFrame(float unscaledDelta) { engine::AdService::Update(unscaledDelta); }

}  // namespace sandtown
