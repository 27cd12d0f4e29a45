/*
 * Passes position and rotation through to the object's transform, remembering the last angles
 * written because a quaternion does not tell which angles made it.
 */
#include "engine/anim/AnimatedTransform.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(AnimatedTransform) {
  using Self = AnimatedTransform;
  type.Property("localPosition", &Self::localPosition, &Self::SetLocalPosition)
      .Property("localEulerAngles", &Self::localEulerAngles, &Self::SetLocalEulerAngles);
}

Vec3 AnimatedTransform::localPosition() const { return transform().localPosition(); }

void AnimatedTransform::SetLocalPosition(const Vec3& position) { transform().SetLocalPosition(position); }

Vec3 AnimatedTransform::localEulerAngles() const {
  Quat now = transform().localRotation();
  if (now == written_) return angles_;
  // Small turns either way read as small angles, so a clip blends from them the short way.
  Vec3 angles = math::EulerAngles(now);
  // An angle of 350 becomes -10, while 180 stays as it is.
  for (int i = 0; i < 3; ++i)
    if (angles[i] > 180) angles[i] -= 360;
  return angles;
}

void AnimatedTransform::SetLocalEulerAngles(const Vec3& degrees) {
  angles_ = degrees;
  transform().SetLocalRotation(math::Euler(degrees));
  // Read back from the transform so that localEulerAngles compares against the rotation as the
  // transform reports it.
  written_ = transform().localRotation();
}

}  // namespace engine
