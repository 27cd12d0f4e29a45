#pragma once
// A joint between the rigid body on its object and `connectedBody` (or the
// world when that is empty). Destroying or switching off the component removes
// it from the simulation.
#include <limits>

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

class btTypedConstraint;

namespace engine {

namespace physics_detail {
struct JointSlot;
}

class Joint : public Component {
  ENGINE_CLASS(Joint, Component)

 public:
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  /// Where the joint sits, in this object's local frame.
  Vec3 anchor{0};
  /// Where it sits on the connected body (its local frame), or in the world without one.
  Vec3 connectedAnchor{0};
  /// Computes connectedAnchor so that the joint starts where `anchor` is now.
  bool autoConfigureConnectedAnchor = true;
  /// Force (and torque) above which the joint breaks and its component is destroyed.
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::JointSlot;
  physics_detail::JointSlot* slot_ = nullptr;
};

}  // namespace engine
