/*
 * Polls two key lists each frame and passes only the changes on to the HUD's fire flags.
 */
#include "game/controls/HeliFireKeys.h"

#include "engine/input/Input.h"
#include "game/core/HeliFireButtons.h"

namespace game {

ENGINE_REGISTER(HeliFireKeys) {
  type.Field("gunKeys", &HeliFireKeys::gunKeys).Field("rocketKeys", &HeliFireKeys::rocketKeys);
}

bool HeliFireKeys::AnyHeld(const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    if (engine::Input::GetKey(key)) return true;
  return false;
}

void HeliFireKeys::OnFrame() {
  HeliFireButtons* buttons = HeliFireButtons::Current();
  // The remembered states stay as they are here, so a key change goes out once the buttons exist.
  if (!buttons) return;
  if (bool gun = AnyHeld(gunKeys); gun != gunHeld_) buttons->SetShootBulletsH(gunHeld_ = gun);
  if (bool rockets = AnyHeld(rocketKeys); rockets != rocketsHeld_) buttons->SetShootRockets(rocketsHeld_ = rockets);
}

// Releases what the keys still hold, as no later frame would; a flag they did not set is left
// alone.
void HeliFireKeys::OnDisable() {
  HeliFireButtons* buttons = HeliFireButtons::Current();
  if (buttons && gunHeld_) buttons->SetShootBulletsH(false);
  if (buttons && rocketsHeld_) buttons->SetShootRockets(false);
  gunHeld_ = rocketsHeld_ = false;
}

}  // namespace game
