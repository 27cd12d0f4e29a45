/*
 * Registers the settings joints share and ties the component's life to the simulation: enabling
 * joins the world, while disabling or destroying leaves it if slot_ shows that the joint had
 * joined.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER(Joint) {
  type.Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("connectedAnchor", &Joint::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
      .Field("breakForce", &Joint::breakForce)
      .Field("breakTorque", &Joint::breakTorque);
}

Joint::~Joint() {
  if (slot_) slot_->physics.Leave(*this);
}

void Joint::OnEnable() { PhysicsWorld::Attach(world()).Join(*this); }

void Joint::OnDisable() {
  if (slot_) slot_->physics.Leave(*this);
}

}  // namespace engine
