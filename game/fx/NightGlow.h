#pragma once
// The town's lights at night: the glass of the windows and the bulbs of the
// street lamps share two materials, and this sets their glow from the effects
// manager's day and night, fading in at dusk and out at dawn; the stars fade
// with them, so the daytime sky has none. Sits beside the effects manager;
// one component lights every window and lamp at once.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include "engine/particles/ParticleTypes.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace game {

class NightGlow : public engine::Behaviour {
  ENGINE_CLASS(NightGlow, engine::Behaviour)

 public:
  std::shared_ptr<engine::Material> windowMat, lampMat;
  engine::Color windowGlow{0.75f, 0.6f, 0.3f, 1};  // a lit room behind the glass
  engine::Color lampGlow{1, 0.92f, 0.6f, 1};
  engine::Ref<engine::ParticleSystem> stars;
  float fadeSeconds = 20;  // game seconds from dark to fully lit
  float glow = 0;          // 0 by day, 1 at night

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Apply();

  std::optional<engine::MinMaxColor> starColor_;  // as authored, before the fade
};

}  // namespace game
