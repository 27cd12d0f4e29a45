#include "game/controls/CameraSmoothFollow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace math = engine::math;

ENGINE_REGISTER(CameraSmoothFollow) {
  using Self = CameraSmoothFollow;
  type.Field("target", &Self::target)
      .Field("damping", &Self::damping)
      .Field("smoothRotation", &Self::smoothRotation)
      .Field("rotationDamping", &Self::rotationDamping);
}

void CameraSmoothFollow::OnPhysicsStep() {
  if (!target) return;
  const float step = engine::Time::fixedDeltaTime();
  engine::Transform& rig = transform();
  const engine::Transform& point = target->transform();
  rig.SetPosition(math::Lerp(rig.position(), point.position(), std::clamp(step * damping, 0.0f, 1.0f)));
  // The body the point belongs to; a point without a parent is looked at itself.
  const engine::Transform& body = point.parent() ? *point.parent() : point;
  engine::Vec3 toBody = body.position() - rig.position();
  if (glm::length(toBody) < 1e-4f) return;
  engine::Quat look = math::LookRotation(toBody, point.up());
  rig.SetRotation(smoothRotation ? math::Slerp(rig.rotation(), look, std::clamp(step * rotationDamping, 0.0f, 1.0f))
                                 : look);
}

}  // namespace game
