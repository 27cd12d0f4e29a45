#pragma once
// The desktop's keys for the helicopter's two fire buttons: while one of a
// weapon's keys is held, the HUD's fire flag for that weapon is set, as the
// on-screen button sets it. Sits on the helicopter control set, so it only
// listens while the helicopter is flown.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class HeliFireKeys : public engine::Behaviour {
  ENGINE_CLASS(HeliFireKeys, engine::Behaviour)

 public:
  /// Key names ("mouse1", "space", ...) that fire the machine gun, and the rockets.
  std::vector<std::string> gunKeys{"mouse1", "space"};
  std::vector<std::string> rocketKeys{"r"};

  void OnFrame() override;

 protected:
  void OnDisable() override;

 private:
  static bool AnyHeld(const std::vector<std::string>& keys);

  // Only a change is passed on, so a finger on the button is not overridden.
  bool gunHeld_ = false;
  bool rocketsHeld_ = false;
};

}  // namespace game
