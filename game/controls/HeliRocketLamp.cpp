/*
 * Each frame asks the flown helicopter's weapons whether a rocket is ready and colours the image
 * to match.
 */
#include "game/controls/HeliRocketLamp.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/HeliWeapons.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_REGISTER(HeliRocketLamp) {
  using Self = HeliRocketLamp;
  type.Field("litColor", &Self::litColor).Field("dimColor", &Self::dimColor).Field("image", &Self::image).Field("lit", &Self::lit);
}

void HeliRocketLamp::OnCreate() {
  if (!image) image = GetComponent<engine::Image>();
}

// Starts from the helicopter the game manager holds at this moment, so a change of helicopter
// needs no notice. A gap anywhere in the chain gives null, which OnFrame shows as dim.
HeliWeapons* HeliRocketLamp::FlownWeapons() {
  GameManager* gm = GameManager::Instance.Get();
  engine::HeliController* heli = gm ? gm->heliToDrive.Get() : nullptr;
  return heli ? heli->object().GetComponentInChildren<HeliWeapons>() : nullptr;
}

void HeliRocketLamp::OnFrame() {
  HeliWeapons* guns = FlownWeapons();
  lit = guns && guns->RocketReady();
  if (engine::Image* img = image.Get()) img->color = lit ? litColor : dimColor;
}

}  // namespace game
