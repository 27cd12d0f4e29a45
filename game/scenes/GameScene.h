#pragma once
// Sits in the menu and in the town, first of their objects. When either is
// started on its own (straight into it, by the command line or a script)
// there is no boot object yet: it makes one from the boot template, so the
// loading screen, the progress manager and the notice line exist as after a
// normal start (the menu's play button then loads the town), without the boot
// object going on to open the menu. The stored shadows setting, which the menu
// applies on its way, is applied here too, so the town draws shadows exactly
// when the settings' box says so.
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
  static void ApplyStoredShadows();
};

}  // namespace game
