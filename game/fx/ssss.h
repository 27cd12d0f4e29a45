#pragma once
// Sits on a particle system whose particles collide with the world: each hit
// object with a rigid body gets a small push away from the effect.
#include "engine/core/Component.h"

namespace game {

class ssss : public engine::Component {
  ENGINE_CLASS(ssss, engine::Component)

 public:
  void OnParticleCollision(engine::SceneObject& other) override;
};

}  // namespace game
