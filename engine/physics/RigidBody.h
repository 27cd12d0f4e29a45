#pragma once
// A rigid body simulated by Bullet. Its object's transform and the body stay
// in step both ways: the body writes its pose back after each physics step, and
// moving the transform by hand moves (teleports) the body at the next step.
#include <optional>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous };

class RigidBody : public Component {
  ENGINE_CLASS(RigidBody, Component)

 public:
  ~RigidBody() override;

  float mass = 1;
  /// Linear and angular damping: velocity loses drag × step of itself per step.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only by its transform or MovePosition/MoveRotation; pushes dynamic bodies.
  bool isKinematic = false;
  /// Off: takes part in no contacts (queries still see its colliders). A
  /// kinematic body with it off is dormant: out of the simulation and of queries,
  /// free of cost per step, until either flag changes.
  bool detectCollisions = true;
  /// Continuous: swept collision against static geometry for fast bodies.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  /// Radians per second; spin is clamped to it after every step.
  float maxAngularVelocity = 7;
  /// World-space velocities; writing them takes effect at the next physics step.
  Vec3 velocity{0};
  Vec3 angularVelocity{0};

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A force given in the body's own axes.
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point (it also turns the body).
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `centre`: full strength at the centre, falling off
  /// linearly to nothing at `radius` (0: no falloff), measured to the nearest
  /// point of its colliders. The push is aimed as if the centre were
  /// `upwardsModifier` lower, which throws things upwards.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  /// Moves a kinematic body to a pose during the next step (it pushes what it meets).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  /// Centre of mass in the object's local axes (world units): computed from
  /// the colliders unless set.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  /// Velocity of a world point of the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// Bullet's body while this body is simulated (for the vehicle package), else null.
  btRigidBody* bulletBody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::BodySlot;
  /// Bullet's body, built now if it was waiting for the next step.
  const btRigidBody* Built() const;

  Vec3 force_{0};   // continuous force and torque until the next step, world space
  Vec3 torque_{0};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  std::optional<Vec3> centerOfMass_;
  physics_detail::BodySlot* slot_ = nullptr;  // set while simulated
};

}  // namespace engine
