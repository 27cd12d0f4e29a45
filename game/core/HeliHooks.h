#pragma once
// What the game adds to the helicopter, beside its flight controller: it
// knocks down fences and fells trees it flies into, at any speed. It answers
// both a solid touch and the break zones around them, since a fence's and a
// tree's tags sit on those zones.
#include "engine/core/Component.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class HeliHooks : public engine::Behaviour {
  ENGINE_CLASS(HeliHooks, engine::Behaviour)

 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Break(engine::Collider& other);
};

}  // namespace game
