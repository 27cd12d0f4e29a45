#pragma once
// Lights the HUD's rocket button while the flown helicopter has a rocket ready
// (loaded and none left to wait for), and dims it while the pods reload or
// once they are empty. Sits on the button; its image takes the colours.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class HeliWeapons;

class HeliRocketLamp : public engine::Behaviour {
  ENGINE_CLASS(HeliRocketLamp, engine::Behaviour)

 public:
  engine::Color litColor{0.9f, 0.22f, 0.2f, 1};
  engine::Color dimColor{0.35f, 0.2f, 0.2f, 0.7f};
  engine::Ref<engine::Image> image;  // its own when not set

  bool lit = false;  // as shown this frame

  void OnFrame() override;

 protected:
  void OnCreate() override;

 private:
  static HeliWeapons* FlownWeapons();
};

}  // namespace game
