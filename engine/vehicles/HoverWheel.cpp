/*
 * Holds one point of a hover vehicle at a given height with a damped spring along the vehicle's up
 * axis. The ray result is stored first, and the push is worked out from it in the same call, so
 * the state is as fresh as the last call.
 */
#include "engine/vehicles/HoverWheel.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {

ENGINE_REGISTER(HoverWheel) {
  type.Field("hoverDistance", &HoverWheel::hoverDistance)
      .Field("stiffness", &HoverWheel::stiffness)
      .Field("damping", &HoverWheel::damping)
      .Field("reach", &HoverWheel::reach)
      .Field("grounded", &HoverWheel::grounded)
      .Field("height", &HoverWheel::height)
      .Field("groundNormal", &HoverWheel::groundNormal);
}

void HoverWheel::Hover(VehicleController& vehicle, float targetHeight, float weightShare) {
  RigidBody* body = vehicle.rigidBody;
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  if (!body || !physics) return;
  Vec3 up = vehicle.transform().up();
  Vec3 origin = transform().position();
  float length = std::max(targetHeight, 0.1f) * reach;
  auto hit = physics->RayCastIgnoring(*body, origin, -up, length, static_cast<unsigned>(vehicle.groundMask));
  grounded = hit.has_value();
  // Out of reach there is no push, and height and normal keep their last values; check grounded
  // before using them.
  if (!grounded) return;
  height = hit->distance;
  groundNormal = hit->normal;
  // Carry this point's share of the weight, then spring toward the height.
  float gravity = glm::length(physics->gravity());
  float climb = glm::dot(body->GetPointVelocity(origin), up);
  // By default 0.2 m too low adds 6 m/s², and climbing at 1 m/s takes 6 away.
  float lift = gravity * glm::dot(up, VehiclePhysics::WorldUp()) + stiffness * (targetHeight - height) - damping * climb;
  // Never negative: the point can push but not pull the body down. Pushing at the point itself
  // lets uneven heights tilt the body.
  body->AddForceAtPosition(up * std::max(0.0f, lift) * weightShare, origin);
}

}  // namespace engine
