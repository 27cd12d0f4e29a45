/*
 * Each physics step moves the rig part of the way to the target point, then turns it towards the
 * body from its new position. SnapToTarget does the same in one go, and both share LookAtBody.
 */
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
      .Field("rotationDamping", &Self::rotationDamping)
      .Method("SnapToTarget", &Self::SnapToTarget);
}

bool CameraSmoothFollow::LookAtBody(engine::Quat& look) const {
  const engine::Transform& point = target->transform();
  // The body the point belongs to; a point without a parent is looked at itself.
  const engine::Transform& body = point.parent() ? *point.parent() : point;
  engine::Vec3 toBody = body.position() - transform().position();
  // From almost the same spot there is no direction to look in, so the callers keep their present
  // rotation.
  if (glm::length(toBody) < 1e-4f) return false;
  look = math::LookRotation(toBody, point.up());
  return true;
}

void CameraSmoothFollow::SnapToTarget() {
  if (!target) return;
  // The position is set first because LookAtBody measures from where the rig stands.
  transform().SetPosition(target->transform().position());
  if (engine::Quat look; LookAtBody(look)) transform().SetRotation(look);
}

void CameraSmoothFollow::OnPhysicsStep() {
  if (!target) return;
  const float step = engine::Time::fixedDeltaTime();
  engine::Transform& rig = transform();
  // Damping 5 with a 0.02 s step covers a tenth of the remaining gap; the clamp prevents
  // overshooting.
  rig.SetPosition(math::Lerp(rig.position(), target->transform().position(), std::clamp(step * damping, 0.0f, 1.0f)));
  engine::Quat look;
  if (!LookAtBody(look)) return;
  rig.SetRotation(smoothRotation ? math::Slerp(rig.rotation(), look, std::clamp(step * rotationDamping, 0.0f, 1.0f))
                                 : look);
}

}  // namespace game
