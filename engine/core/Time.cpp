/*
 * Answers queries from the clock of whichever world is current at the moment of the call, and
 * passes changes to that world's TimeControl, which works out the clock values.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Clock& Time::clock() { return World::Current().clock(); }

// Code run inside a physics step sees that step's own time, in agreement with deltaTime().
float Time::time() {
  const Clock& c = clock();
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

// Sets only the base: holds still multiply or stop it, so timeScale() may read differently
// afterwards.
void Time::SetTimeScale(float scale) { World::Current().timeControl().SetBaseScale(scale); }

void Time::SetFixedDeltaTime(float seconds) { World::Current().timeControl().SetBaseStep(seconds); }

}  // namespace engine
