#pragma once
// One lift point of a hover vehicle: a ray straight down (along the vehicle's
// up) and a spring that holds the point `hoverDistance` above the ground, with
// its share of the weight carried so the height does not sag.
#include "engine/core/Component.h"

namespace engine {

class HoverEngine;
class VehicleController;

class HoverWheel : public Component {
  ENGINE_CLASS(HoverWheel, Component)

 public:
  float hoverDistance = 1.5f;  ///< metres above the ground (the HUD's height slider sets it)
  float stiffness = 30;        ///< m/s² per metre of height error
  float damping = 6;           ///< m/s² per m/s of vertical speed
  float reach = 2.5f;          ///< the ray looks this many times the hover distance down

  // State.
  bool grounded = false;       ///< the ground is within reach
  float height = 0;            ///< metres to the ground when grounded
  Vec3 groundNormal{0, 1, 0};

  /// Casts, then pushes the body toward `targetHeight` (the engine clamps the distance).
  void Hover(VehicleController& vehicle, float targetHeight, float weightShare);
};

}  // namespace engine
