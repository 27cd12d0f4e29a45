#pragma once
// A scene object that reacts to a shot or a slap: a random voice with music
// notes (a radio), or a switch that toggles something (a lamp's light).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/HitReaction.h"

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

namespace game {

class Interactable : public engine::Behaviour, public HitReaction {
  ENGINE_CLASS(Interactable, engine::Behaviour)

 public:
  std::vector<std::shared_ptr<engine::AudioClip>> voices;
  bool Music = true;
  bool switchLight = false;
  engine::Ref<engine::SceneObject> thingToSwitch;

  /// Reacts to being hit at `pos`.
  void Interact(engine::Vec3 pos);
  /// Shots and slaps set it off; blasts and the helicopter's guns do not.
  void OnHit(const Hit& hit) override;
};

}  // namespace game
