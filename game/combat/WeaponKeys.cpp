#include "game/combat/WeaponKeys.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/ui/TextInput.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"

namespace game {

ENGINE_REGISTER(WeaponKeys) {
  type.Field("shooter", &WeaponKeys::shooter).Method("SelectWeapon", &WeaponKeys::SelectWeapon);
}

namespace {

constexpr int kNumberKeys = 9;

}  // namespace

void WeaponKeys::OnCreate() {
  if (!shooter) shooter = GetComponent<Shooter>();
}

void WeaponKeys::OnFrame() {
  // Typing into a field, or a frozen game (pause, map), keeps its weapon.
  if (!shooter || engine::TextInput::wanted() || engine::Time::timeScale() == 0) return;
  for (int k = 0; k < kNumberKeys; ++k) {
    if (engine::Input::GetKeyDown(static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha1) + k))) {
      SelectWeapon(k);
      return;
    }
  }
  if (int step = StepAsked()) shooter->SwitchWeapon(step > 0);
}

int WeaponKeys::StepAsked() const {
  if (engine::Input::GetKeyDown(engine::Key::E)) return 1;
  if (engine::Input::GetKeyDown(engine::Key::Q)) return -1;
  // The wheel turned toward the player brings the next weapon, as in a list.
  float scroll = engine::Input::MouseScroll();
  if (scroll < 0) return 1;
  if (scroll > 0) return -1;
  return 0;
}

void WeaponKeys::SelectWeapon(int index) {
  if (!shooter || index < 0 || index >= static_cast<int>(shooter->Guns.size())) return;
  Weapon* wanted = shooter->Guns[static_cast<size_t>(index)].Get();
  if (!wanted || wanted->IsLocked) return;
  // Through the handler's own switching, so a picked weapon is set up as a stepped-to one.
  for (size_t tries = 0; tries < shooter->Guns.size() && shooter->currGunId != index; ++tries)
    shooter->SwitchWeapon(true);
}

}  // namespace game
