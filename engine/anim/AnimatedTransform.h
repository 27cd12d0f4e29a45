#pragma once
// Lets an animator's clips move an object: its two properties read and write
// the object's local transform directly, so a curve on
// AnimatedTransform.localPosition poses the object in the same frame the
// animator runs, with nothing else copying values over afterwards.
//
//   {"path": "FPSCamera/ArmRig", "component": "AnimatedTransform", "field": "localPosition",
//    "keys": [[0, [0, 0, 0]], [0.3, [0, -0.03, 0]]]}
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatedTransform : public Component {
  ENGINE_CLASS(AnimatedTransform, Component)

 public:
  Vec3 localPosition() const;
  void SetLocalPosition(const Vec3& position);
  /// Euler angles in degrees; the angles last written are read back while the
  /// rotation is unchanged, else they are given in -180..180.
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

 private:
  Vec3 angles_{0};            // as last written
  Quat written_{1, 0, 0, 0};  // the rotation they gave
};

}  // namespace engine
