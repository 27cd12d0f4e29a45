#pragma once
// The boot object: it outlives every scene change, carrying the loading
// screen and the progress manager, and opens the menu `d` seconds after it
// is made.
#include "engine/core/Component.h"

namespace game {

class DDOL : public engine::Behaviour {
  ENGINE_CLASS(DDOL, engine::Behaviour)

 public:
  static constexpr int kMenuScene = 2;

  int d = 1;

  /// Opens the menu directly (the one scene change without the loading screen).
  void LoadGame();

 protected:
  void OnCreate() override;
};

}  // namespace game
