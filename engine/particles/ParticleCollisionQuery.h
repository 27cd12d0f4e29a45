#pragma once
// How particles find the world to bounce off. The physics module installs an
// implementation on the ParticleSystemManager; without one, particles pass
// through everything.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct ParticleHit {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  SceneObject* object = nullptr;  ///< the object whose collider was hit
};

class ParticleCollisionQuery {
 public:
  virtual ~ParticleCollisionQuery() = default;
  /// The first collider on the segment from `from` to `to` (world space)
  /// whose layer is in `layerMask`; false when the segment is clear.
  virtual bool SegmentCast(Vec3 from, Vec3 to, unsigned layerMask, ParticleHit& hit) = 0;
};

/// One particle hit during the last simulation step (world space).
struct ParticleCollisionEvent {
  Ref<SceneObject> object;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  Vec3 velocity{0};  ///< the particle's velocity when it hit
};

}  // namespace engine
