#pragma once
// Package-wide values of the vehicles: which way is up and how long a physics
// step is compared with the 0.01 s the smoothing rates are written for.
#include "engine/core/Math.h"

namespace engine {

class VehiclePhysics {
 public:
  /// Opposite to the current world's gravity; (0, 1, 0) when gravity is zero.
  static Vec3 WorldUp();
  /// k = the first fixed physics step the package saw / 0.01 s (2 at 0.02 s);
  /// slow motion changes the step later but not k.
  static float StepFactor();
  /// Forgets the remembered first step (tests that change the step length).
  static void ResetStepFactor();
};

}  // namespace engine
