#pragma once
// Sits in the town. When the town is started on its own (straight into it,
// for testing) there is no boot object yet: it makes one from the boot
// template, so the loading screen, the progress manager and the notice line
// exist as after a normal start, without opening the menu.
#include <string>

#include "engine/core/Component.h"

namespace game {

class GameScene : public engine::Behaviour {
  ENGINE_CLASS(GameScene, engine::Behaviour)

 public:
  /// The template of the boot object, as the boot scene uses it.
  std::string bootTemplate = "templates/boot/ddol.json";

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void MakeBootObject() const;
};

}  // namespace game
