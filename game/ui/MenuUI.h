#pragma once
// The main menu. So far: the play button; before the first frame, the stored
// settings read (with this device's defaults) and handed to the progress
// component, time running again and the loading screen dismissed. The
// settings panel's widgets are still to come.
#include "engine/core/Component.h"

namespace game {

class MenuUI : public engine::Behaviour {
  ENGINE_CLASS(MenuUI, engine::Behaviour)

 public:
  /// Loads the town behind the loading screen.
  void Play();
  /// Reads the six stored settings, with this device's defaults, and applies them.
  void LoadSettings();
  /// Quality 1 to 3: its draw distance, and the choice stored.
  void SetQuality(int id);
  void ApplyResolution(int opt);
  void ApplySensitivity(float value);
  void ApplyShadows(bool on);
  void ApplyFPS(bool on);
  void ApplySlowMoKills(bool on);

 protected:
  void OnStart() override;
};

}  // namespace game
