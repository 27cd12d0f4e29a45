#include "game/controls/CameraSmoothFollow.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER(CameraSmoothFollow) {
  using Self = CameraSmoothFollow;
  type.Field("target", &Self::target)
      .Field("damping", &Self::damping)
      .Field("smoothRotation", &Self::smoothRotation)
      .Field("rotationDamping", &Self::rotationDamping)
      .Method("SnapToTarget", &Self::SnapToTarget);
}

engine::Quat CameraSmoothFollow::LookAtHelicopter() const {
  const engine::Transform& point = target->transform();
  const engine::Transform* heli = point.parent() ? point.parent() : &point;
  engine::Vec3 toHeli = heli->position() - transform().position();
  if (glm::length(toHeli) < 1e-4f) return transform().rotation();
  return engine::math::LookRotation(toHeli, point.up());
}

void CameraSmoothFollow::SnapToTarget() {
  if (!target) return;
  transform().SetPosition(target->transform().position());
  transform().SetRotation(LookAtHelicopter());
}

void CameraSmoothFollow::OnPhysicsStep() {
  if (!target) return;
  const float step = engine::Time::fixedDeltaTime();
  engine::Transform& rig = transform();
  rig.SetPosition(engine::math::Lerp(rig.position(), target->transform().position(), step * damping));
  if (smoothRotation)
    rig.SetRotation(engine::math::Slerp(rig.rotation(), LookAtHelicopter(), step * rotationDamping));
  else
    rig.SetRotation(LookAtHelicopter());
}

}  // namespace game
