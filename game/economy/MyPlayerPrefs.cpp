/*
 * Builds garage keys, recognises empty garages and picks graphics defaults from a device's memory.
 */
#include "game/economy/MyPlayerPrefs.h"

namespace game {

std::string MyPlayerPrefs::GarageKey(int garageId) {
  return garageId <= 0 ? GarageCar : GarageCar + std::to_string(garageId);
}

bool MyPlayerPrefs::IsEmptyGarage(int storedId) { return storedId == kEmptyGarage || storedId == 0; }

// 2048 gives 1, 3000 gives 2, and 4200 already gives 3.
int MyPlayerPrefs::QualityDefault(int memoryMb) {
  if (memoryMb < 2100) return 1;
  if (memoryMb < 4200) return 2;
  return 3;
}

int MyPlayerPrefs::ShadowDefault(int memoryMb) { return memoryMb > 62999 ? 1 : 0; }

}  // namespace game
