#pragma once
// The desktop's weapon keys beside the HUD's weapon buttons: the number keys
// pick a weapon by its place in the handler's order (1 the bare hands), Q and
// E step to the previous and next one, and the mouse wheel steps too. Locked
// weapons are skipped as the buttons skip them. Sits by the weapon handler.
#include "engine/core/Component.h"

namespace game {

class Shooter;

class WeaponKeys : public engine::Behaviour {
  ENGINE_CLASS(WeaponKeys, engine::Behaviour)

 public:
  engine::Ref<Shooter> shooter;

  /// Selects the weapon at `index` of the handler's order when it is there and unlocked.
  void SelectWeapon(int index);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  /// -1 previous, +1 next, 0 none: this frame's step from Q, E and the wheel.
  int StepAsked() const;
};

}  // namespace game
