#pragma once
// The town's shared particle effects as the modules below the effects fire
// them: the effects manager (FxManager) provides it, so a purchase bursts
// where it happened without the manager's header.
#include "engine/core/Math.h"
#include "game/core/Service.h"

namespace game {

class EffectCues : public Service<EffectCues> {
 public:
  /// The burst that greets a new vehicle, at `pos`.
  virtual void PlayCarSpawn(engine::Vec3 pos) = 0;

 protected:
  ~EffectCues() = default;
};

}  // namespace game
