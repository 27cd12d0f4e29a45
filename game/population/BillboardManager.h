#pragma once
// Turns the town's billboards to face the player, upright, when the player is
// near enough to read them. Nothing schedules it by itself: the content sets
// how often it runs (`period`, 0 for never).
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class BillboardManager : public engine::Behaviour {
  ENGINE_CLASS(BillboardManager, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::SceneObject>> billboards;
  int billboardDistance = 50;  // only billboards nearer the player than this turn
  float period = 0;            // seconds between turns; 0 leaves it to callers

  /// Turns every near billboard towards the player, keeping only its heading.
  void UpdateBillBoard();

 protected:
  void OnStart() override;
};

}  // namespace game
