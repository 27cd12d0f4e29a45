#pragma once
// The main menu. Only what the first menu scene needs is here so far: the
// play button and, before the first frame, time running again and the
// loading screen dismissed.
#include "engine/core/Component.h"

namespace game {

class MenuUI : public engine::Behaviour {
  ENGINE_CLASS(MenuUI, engine::Behaviour)

 public:
  /// Loads the town behind the loading screen.
  void Play();
  void LoadSettings();

 protected:
  void OnStart() override;
};

}  // namespace game
