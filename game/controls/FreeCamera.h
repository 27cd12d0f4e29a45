#pragma once
// A camera that flies over the town until there is a player to look through:
// on its own it follows a closed loop of points, looking ahead and down at
// the streets; with a keyboard and mouse (W A S D, Q and E down and up,
// shift to hurry, the right mouse button held to look round) it flies where
// it is steered, and goes back to the loop after a while without input or
// when F is pressed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class FreeCamera : public engine::Behaviour {
  ENGINE_CLASS(FreeCamera, engine::Behaviour)

 public:
  /// The loop flown on its own, as world points; the last one leads back to the first.
  std::vector<engine::Vec3> path;
  /// Metres per second along the loop.
  float speed = 12;
  /// How far along the loop the camera looks, at ground level.
  float lookAhead = 30;
  /// Degrees per second the view turns towards where it looks.
  float turnSpeed = 60;
  /// Metres per second when steered, doubled with shift.
  float flySpeed = 15;
  /// Degrees of turn per pixel of mouse movement.
  float mouseSensitivity = 0.2f;
  /// Seconds without input before the loop takes over again; 0 never.
  float idleResume = 15;
  /// True while it is steered by hand.
  bool manual = false;
  /// Distance flown along the loop.
  float travelled = 0;

  /// The point of the loop `distance` metres from its start (wrapping round).
  engine::Vec3 PointAt(float distance) const;
  /// Length of the closed loop.
  float LoopLength() const;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  /// Reads the keys and mouse; true when any steering input came this frame.
  bool Steer(float delta);
  void Autopilot(float delta, bool snap);
  /// Pitch and yaw (degrees) that look from the loop's point at `distance` to where it looks ahead.
  engine::Vec3 LookAnglesAt(float distance) const;

  float idle_ = 0;
};

}  // namespace game
