#pragma once
// What a thing does when it is hit by a shot, a slap, a blast or the
// helicopter's guns. A component that reacts to hits implements HitReaction;
// the weapons and explosions pass what they hit to ReactToHit, so a new kind of
// interactive object reacts without any change to the combat code.
//
// Who is told: the player's shots and slaps reach ReactToHit only on an object
// tagged "Act" (tags::kAct, game/core/Tags.h); people, bodies, wheels and
// props have rules of their own in the Shooter, and anything else only shows
// where it was hit. Blasts and the helicopter's guns pass the hit to whatever
// they reach, tagged or not. So a thing the player should be able to shoot
// needs the tag "Act" as well as a HitReaction; one that only blasts set off
// needs no tag.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

enum class HitKind { Shot, Slap, Blast, HeliGun };

struct Hit {
  HitKind kind = HitKind::Shot;
  engine::Vec3 point{0};  // where it was hit
  engine::Vec3 force{0};  // the push of the hit
  int damage = 0;
};

class HitReaction {
 public:
  virtual ~HitReaction() = default;
  virtual void OnHit(const Hit& hit) = 0;
};

/// Passes the hit to every component of `target` that reacts to hits; false
/// when none does.
bool ReactToHit(engine::SceneObject& target, const Hit& hit);

}  // namespace game
