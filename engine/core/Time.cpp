/*
 * Reads and changes the clock of the current world. During a physics step, time and deltaTime give
 * the fixed-step values, so the same game code works in both phases. The setters log a value out
 * of range and leave the clock as it was.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Clock& Time::clock() { return World::Current().clock(); }

float Time::time() {
  const Clock& c = clock();
  // The clock counts in double; only the returned value is narrowed to float.
  return static_cast<float>(c.inPhysicsStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::deltaTime() {
  const Clock& c = clock();
  return c.inPhysicsStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
float Time::timeScale() { return clock().timeScale; }
int64_t Time::frameCount() { return clock().frameCount; }

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
  if (!(scale >= 0) || scale > 100) {
    Log::Error("time scale ", scale, " is out of range 0..100");
    return;
  }
  clock().timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds >= 0.0001f) || seconds > 1) {
    Log::Error("physics step length ", seconds, " is out of range 0.0001..1");
    return;
  }
  clock().fixedDeltaTime = seconds;
}

}  // namespace engine
