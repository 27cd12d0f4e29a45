/*
 * Compares each weapon's keys with their last known state every frame and reports only the changes
 * to the HUD.
 */
#include "game/controls/HeliFireKeys.h"

#include "engine/input/Input.h"
#include "game/ui/UIManager.h"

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
  UIManager* ui = UIManager::Instance.Get();
  // Without a HUD the stored states stay as they are, so a held key is reported once the HUD
  // exists.
  if (!ui) return;
  if (bool gun = AnyHeld(gunKeys); gun != gunHeld_) ui->SetShootBulletsH(gunHeld_ = gun);
  if (bool rockets = AnyHeld(rocketKeys); rockets != rocketsHeld_) ui->SetShootRockets(rocketsHeld_ = rockets);
}

void HeliFireKeys::OnDisable() {
  UIManager* ui = UIManager::Instance.Get();
  // No more frames will notice a release, so flags set by these keys are cleared here.
  if (ui && gunHeld_) ui->SetShootBulletsH(false);
  if (ui && rocketsHeld_) ui->SetShootRockets(false);
  gunHeld_ = rocketsHeld_ = false;
}

}  // namespace game
