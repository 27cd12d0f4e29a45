#pragma once
// The kinematic capsule of the first-person character. It moves only when told
// to, sliding along what it meets, stepping up onto ledges no higher than
// `stepOffset` and refusing slopes steeper than `slopeLimit`. It pushes
// nothing by itself: each collider it touches during a move gets reported to
// the components of its object (OnCapsuleHit), and they decide. Triggers and
// sphere queries see it like any collider.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleMover;
class RigidBody;

/// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

/// A collider the capsule touched while moving.
struct CapsuleHit {
  CapsuleMover* mover = nullptr;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  ///< the collider's body, or null
  SceneObject* object = nullptr;   ///< the collider's object
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};           ///< of the whole move, normalised
  float moveLength = 0;            ///< distance travelled in the move before this hit
};

class CapsuleMover : public Collider {
  ENGINE_CLASS(CapsuleMover, Collider)

 public:
  float height = 2;
  float radius = 0.5f;
  float slopeLimit = 45;     ///< degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;   ///< the gap kept to what it touches
  float minMoveDistance = 0;

  // Results of the last finished move (OnCapsuleHit calls during a move still
  // see the previous one's).
  bool isGrounded = false;
  Vec3 velocity{0};          ///< of the last move (its displacement over the frame or step)
  CollisionFlags collisionFlags = CollisionFlags::None;

  /// Moves by `motion` (world units) with collision; returns the flags.
  CollisionFlags Move(Vec3 motion);

  ShapeDesc Describe(Vec3 lossyScale) const override;

 protected:
  bool isMover() const override { return true; }
};

}  // namespace engine
