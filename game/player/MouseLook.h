#pragma once
// Mouse look for desktop players, beside the touch drags of Look: V or a
// middle click holds the pointer, and then the mouse turns the view by
// `mouseSensitivity` degrees per pixel (a full turn in a comfortable sweep
// of the hand); V, the middle button or Escape lets it go again, and so do
// the pause and map screens, which need the pointer. Sits on the camera's
// object with Look and writes Look's wanted pitch and yaw, so the smoothing
// and the recoil stay Look's.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Look;

class MouseLook : public engine::Behaviour {
  ENGINE_CLASS(MouseLook, engine::Behaviour)

 public:
  /// The stored preference that overrides `mouseSensitivity` (the settings write it).
  static inline const std::string kSensitivityKey = "MSNS";

  float mouseSensitivity = 0.4f;  // degrees per pixel
  std::string toggleKey = "v";
  bool IsHeld = false;  // the pointer is held for looking

  /// Holds the pointer for looking, or lets it go.
  void HoldPointer(bool hold);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  bool ToggleAsked() const;
  void Turn();

  engine::Ref<Look> look_;
};

}  // namespace game
