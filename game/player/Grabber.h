#pragma once
// Looks along the first-person camera ten times a second and decides which
// context buttons the HUD shows; also finds the object the player looks at
// (for grabbing, doors and property purchase).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/combat/Weapon.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Grabber : public engine::Behaviour {
  ENGINE_CLASS(Grabber, engine::Behaviour)

 public:
  /// The selected weapon as far as the buttons care: its kind and the name
  /// of its scene object ("Slap_Rig" for the bare hands).
  struct Selected {
    WeaponType type = WeaponType::Hand;
    std::string name = "Slap_Rig";
  };
  /// Which of the six context buttons to show.
  struct Buttons {
    bool money = false, weaponBuy = false, ammoBuy = false, grab = false, door = false, garage = false;
    bool operator==(const Buttons&) const = default;
  };
  int grabDistance = 20;   // reach of both look rays
  int grabLayer = -1;      // layer mask of what GetObjectInView can hit
  bool IsGrabbing = false; // set by the player controller

  /// The scene object the camera points at within grabDistance on grabLayer, or null.
  engine::Ref<engine::SceneObject> GetObjectInView();
  /// Updates the HUD's context buttons from what the camera looks at.
  void CheckPickup();
  /// The buttons for looking at something tagged `tag` with `weapon` selected.
  static Buttons ButtonsFor(std::string_view tag, const Selected& weapon);

 protected:
  void OnStart() override;

 private:
  static Selected SelectedWeapon();
  void Show(const Buttons& b);
};

}  // namespace game
