#pragma once
// Looks along the first-person camera ten times a second and decides which
// context buttons the HUD shows; also finds the object the player looks at
// (for grabbing, doors and property purchase).
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Grabber : public engine::Behaviour {
  ENGINE_CLASS(Grabber, engine::Behaviour)

 public:
  /// The selected weapon as far as the buttons care: its type number and
  /// the name of its scene object ("Slap_Rig" for the bare hands).
  struct Weapon {
    int type = kHand;
    std::string name = "Slap_Rig";
  };
  /// Which of the six context buttons to show.
  struct Buttons {
    bool money = false, weaponBuy = false, ammoBuy = false, grab = false, door = false, garage = false;
    bool operator==(const Buttons&) const = default;
  };
  static constexpr int kHand = 2;
  static constexpr int kGrenade = 4;

  int grabDistance = 20;   // reach of both look rays
  int grabLayer = -1;      // layer mask of what GetObjectInView can hit
  bool IsGrabbing = false; // set by the player controller

  /// The scene object the camera points at within grabDistance on grabLayer, or null.
  engine::Ref<engine::SceneObject> GetObjectInView();
  /// Updates the HUD's context buttons from what the camera looks at.
  void CheckPickup();
  /// The buttons for looking at something tagged `tag` with `weapon` selected.
  static Buttons ButtonsFor(std::string_view tag, const Weapon& weapon);

 protected:
  void OnStart() override;

 private:
  Weapon SelectedWeapon();
  void Show(const Buttons& b);
  bool warnedNoWeapon_ = false;
};

}  // namespace game
