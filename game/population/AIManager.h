#pragma once
// The population manager: walkers and police. So far only the police count
// and the call that sends officers.
#include "engine/core/Component.h"

namespace game {

class AIManager : public engine::Behaviour {
  ENGINE_CLASS(AIManager, engine::Behaviour)

 public:
  static inline engine::Ref<AIManager> Instance;

  int AlivePolice = 0;  // officers sent and not yet dead

  /// Sends `count` police officers after the player.
  void SpawnPoPos(int count);
  /// Shrinks the activation distances while the player is inside a building.
  void MinimizeDist();
  /// Restores the activation distances from before any adjustment.
  void ResetDist();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
