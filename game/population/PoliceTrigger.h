#pragma once
// The proximity trigger of a person: the player stepping in starts the
// person's blows, stepping out stops them. It hears nobody but the player, so
// while the player is far away its collider is off: the physics then need not
// carry it along with the walking person every step.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class ManAI;

class PoliceTrigger : public engine::Behaviour {
  ENGINE_CLASS(PoliceTrigger, engine::Behaviour)

 public:
  /// Switched on within this of the player, off beyond kFarDistance; checked
  /// every kWatchPeriod, so the margin covers a fast car's run in that time.
  static constexpr float kNearDistance = 25;
  static constexpr float kFarDistance = 30;
  static constexpr float kWatchPeriod = 0.5f;

  engine::Ref<ManAI> man;  // the person this trigger belongs to

  /// Switches the collider on or off by the player's distance.
  void WatchPlayer();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::Collider> sphere_;
};

}  // namespace game
