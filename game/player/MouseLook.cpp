#include "game/player/MouseLook.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/ui/TextInput.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(MouseLook) {
  using Self = MouseLook;
  type.Field("mouseSensitivity", &Self::mouseSensitivity)
      .Field("toggleKey", &Self::toggleKey)
      .Field("IsHeld", &Self::IsHeld)
      .Method("HoldPointer", &Self::HoldPointer);
}

namespace {

constexpr int kMiddleButton = 2;

}  // namespace

void MouseLook::OnCreate() { look_ = GetComponent<Look>(); }

void MouseLook::OnDisable() { HoldPointer(false); }

void MouseLook::HoldPointer(bool hold) {
  // The setting is read at each hold, so a change in the settings counts at once.
  if (hold) mouseSensitivity = engine::Prefs::GetFloat(kSensitivityKey, mouseSensitivity);
  if (hold == IsHeld) return;
  IsHeld = hold;
  engine::Input::SetCursorLocked(hold);
}

bool MouseLook::ToggleAsked() const {
  if (engine::TextInput::wanted()) return false;
  return engine::Input::GetKeyDown(toggleKey) || engine::Input::GetMouseButtonDown(kMiddleButton);
}

void MouseLook::OnFrame() {
  // The pause and map screens stop time and want the pointer to click on.
  if (IsHeld && (engine::Time::timeScale() == 0 || engine::Input::GetKeyDown(engine::Key::Escape))) {
    HoldPointer(false);
    return;
  }
  if (ToggleAsked()) HoldPointer(!IsHeld);
  if (IsHeld) Turn();
}

void MouseLook::Turn() {
  if (!look_) return;
  float scale = mouseSensitivity;
  // Aiming halves the touch drag's turning; the mouse's too.
  engine::Transform* body = transform().parent();
  auto* player = body ? body->object().GetComponent<PlayerController>() : nullptr;
  if (player && player->IsAiming) scale /= 2;
  look_->yaw += engine::Input::GetAxis("Mouse X") * scale;
  look_->pitch -= engine::Input::GetAxis("Mouse Y") * scale;
}

}  // namespace game
