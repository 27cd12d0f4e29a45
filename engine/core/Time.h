#pragma once
// The clock of the current world: game time advances by real time times the
// time scale; physics runs in steps of fixedDeltaTime.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;             // game time of this frame
  double fixedTime = 0;        // game time of the last physics step
  double unscaledTime = 0;
  float deltaTime = 0;         // scaled frame delta
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;  // frame deltas are capped to this
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
};

/// Static access to the current world's clock, as game code expects.
class Time {
 public:
  static float time();
  static float unscaledTime();
  /// Inside a physics step this is the step length.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static int64_t frameCount();
  /// The time scale and physics step with nothing held (see TimeControl).
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);
  static Clock& clock();
};

}  // namespace engine
