#include "game/core/ExitSpot.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kLowStreet = 2;  // below this height the character is lifted
constexpr float kStreetLift = 1.5f;
constexpr float kLifts[] = {0, 0.5f, 1.0f};

Vec3 Lifted(Vec3 p) {
  if (p.y < kLowStreet) p.y += kStreetLift;
  return p;
}

// Nothing solid between the vehicle and the spot: never out through a wall.
bool Reachable(Vec3 from, Vec3 spot) {
  return !engine::Physics::LineCast(from, spot, engine::kAllLayers, engine::QueryTriggers::Ignore);
}
}  // namespace

bool CharacterFits(Vec3 centre, CharacterShape shape) {
  // Spheres along the capsule's axis, a radius apart, cover it.
  const float half = std::max(0.0f, shape.height / 2 - shape.radius);
  for (float y = -half;; y = std::min(half, y + shape.radius)) {
    if (!engine::Physics::OverlapSphere(centre + Vec3(0, y, 0), shape.radius, engine::kAllLayers,
                                        engine::QueryTriggers::Ignore)
             .empty())
      return false;
    if (y >= half) return true;
  }
}

Vec3 ExitSpot(const engine::Transform& vehicle, CharacterShape shape) {
  const Vec3 at = vehicle.position(), right = vehicle.right(), forward = vehicle.forward();
  const Vec3 offsets[] = {-right * 2.0f, right * 2.0f, -right * 3.0f, right * 3.0f, -forward * 4.0f, forward * 4.0f};
  for (Vec3 offset : offsets) {
    for (float lift : kLifts) {
      Vec3 spot = Lifted(at + offset) + Vec3(0, lift, 0);
      if (CharacterFits(spot, shape) && Reachable(at, spot)) return spot;
    }
  }
  // Boxed in on every side: on top of the vehicle rather than inside something.
  return at + Vec3(0, shape.height + 1.5f, 0);
}

}  // namespace game
