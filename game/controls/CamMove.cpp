#include "game/controls/CamMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

ENGINE_REGISTER(CamMove) {}

// It moves by the physics step, not the frame time, as it always has.
void CamMove::OnFrame() {
  const float step = engine::Time::fixedDeltaTime();
  engine::Transform& t = transform();
  t.Rotate(engine::Vec3(0, 1, 0), kTurnRate * step * engine::Input::GetAxis("Horizontal"));
  t.Translate(t.forward() * (kSpeed * step * engine::Input::GetAxis("Vertical")), engine::Space::World);
}

}  // namespace game
