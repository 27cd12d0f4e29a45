#pragma once
// A transform's world position, rotation and scale, read in one walk up the
// hierarchy (the physics layer reads thousands of these every step).
#include "engine/core/Math.h"

namespace engine {

class Transform;

struct Pose {
  Vec3 position{0};
  Quat rotation = math::Identity();
  Vec3 scale{1};

  friend bool operator==(const Pose&, const Pose&) = default;
  /// World point of a point given in this pose's frame (scaled).
  Vec3 Apply(Vec3 local) const { return position + rotation * (scale * local); }
};

/// World pose of a transform (scale is the lossy scale, as Transform reports it).
Pose WorldPose(const Transform& t);
/// Pose of `t` in the frame of its ancestor `ancestor`, in world units: the
/// position is measured along the ancestor's axes, and `ancestorScale` is the
/// ancestor's own world scale. `t` must be `ancestor` or lie under it.
Pose RelativePose(const Transform& t, const Transform& ancestor, Vec3 ancestorScale);

}  // namespace engine
