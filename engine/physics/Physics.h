#pragma once
// Physics of the current world, as the game reaches it: gravity, the layer
// collision matrix and the ray, line and sphere queries. Queries see the scene
// as it was at the last physics step (see PhysicsWorld::SyncTransforms).
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();
inline constexpr unsigned kAllLayers = ~0u;
/// Every layer but 2, "Ignore Raycast".
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

/// Whether a query sees triggers: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  ///< the collider's body, or null
  Transform* transform = nullptr;  ///< the body's transform, else the collider's
};

class Physics {
 public:
  static Vec3 gravity();
  static void SetGravity(Vec3 gravity);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  /// The nearest collider along the ray within maxDistance. Colliders the ray
  /// starts inside are not hit.
  static std::optional<RaycastHit> RayCast(Vec3 origin, Vec3 direction,
                                           float maxDistance = kInfiniteDistance,
                                           unsigned layerMask = kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<RaycastHit> RayCastAll(Vec3 origin, Vec3 direction,
                                            float maxDistance = kInfiniteDistance,
                                            unsigned layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// The nearest collider on the segment from `from` to `to`.
  static std::optional<RaycastHit> LineCast(Vec3 from, Vec3 to, unsigned layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, unsigned layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  static void SyncTransforms();
};

}  // namespace engine
