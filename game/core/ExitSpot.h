#pragma once
// Where the character steps out of a vehicle: two units to its left, as the
// driver's door is, lifted by 1.5 on a street below height 2. When a wall, a
// post or another car stands there, the first clear spot of: the right side,
// further out on either side, behind, in front; each also tried a little
// higher (a roof or a kerb under it). Clear means a standing character's
// capsule overlaps no solid collider and nothing solid stands between the
// vehicle and it.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

/// The character's capsule, centred on its position.
struct CharacterShape {
  float height = 1.8f;
  float radius = 0.4f;
};

/// True when a character of `shape` centred at `centre` touches no solid collider.
bool CharacterFits(engine::Vec3 centre, CharacterShape shape);
/// The spot to put the character leaving `vehicle`.
engine::Vec3 ExitSpot(const engine::Transform& vehicle, CharacterShape shape = {});

}  // namespace game
