/*
 * Turns each listed board within range so that it faces the player, either on the timer set up at
 * start or whenever UpdateBillBoard is invoked.
 */
#include "game/population/BillboardManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(BillboardManager) {
  using Self = BillboardManager;
  type.Field("billboards", &Self::billboards)
      .Field("billboardDistance", &Self::billboardDistance)
      .Field("period", &Self::period)
      .Method("UpdateBillBoard", &Self::UpdateBillBoard);
}

void BillboardManager::OnStart() {
  if (period > 0) InvokeRepeating("UpdateBillBoard", period, period);
}

void BillboardManager::UpdateBillBoard() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->player) return;
  engine::Vec3 player = gm->player->transform().position();
  for (const auto& board : billboards) {
    // Empty entries are skipped, and a board exactly billboardDistance away stays as it is.
    if (!board || gm->DistanceFromPlayer(board->transform().position()) >= static_cast<float>(billboardDistance)) continue;
    engine::Transform& t = board->transform();
    t.LookAt(player);
    // LookAt also tips the board when the player stands higher or lower; writing back the yaw
    // alone keeps it upright.
    t.SetEulerAngles(engine::Vec3(0, t.eulerAngles().y, 0));
  }
}

}  // namespace game
