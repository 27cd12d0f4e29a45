// The HUD's full-screen map: opening it on the player's part of the town,
// locating the player again, and the destination marker a tap places.
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppLifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/economy/ProgressManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

engine::RectTransform* RectOf(const UIManager::ObjectRef& o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

// These belong to the town's map picture: at zoom 8 the picture's anchored
// position (2425, -1500) has the town's middle in view, and each metre the
// player stands from it moves the picture by the terms below.
constexpr float kMapOriginX = 2425, kMapOriginY = -1500;
constexpr float kMapPanPerMetre = 3.4f;
constexpr float kMapCorrection = 10000;

}  // namespace

engine::Vec2 UIManager::MapPositionFor(float x, float z) {
  return {kMapOriginX - kMapPanPerMetre * x - x * kMapOriginX / kMapCorrection,
          kMapOriginY - kMapPanPerMetre * z + z * -kMapOriginY / kMapCorrection};
}

void UIManager::OpenMap(bool open) {
  Show(Map, open);
  if (!open) {
    engine::Time::SetTimeScale(1);
    return;
  }
  LocatePlayerOnMap();
  GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->player)
    if (engine::RectTransform* icon = RectOf(mapPlayerPos)) {
      const engine::Transform& player = gm->player->transform();
      const engine::Vec3 p = player.position();
      icon->SetAnchoredPosition({kMapUnitsPerMetre * p.x, kMapUnitsPerMetre * p.z});
      icon->transform().SetLocalRotation(engine::math::Euler(0, 0, -player.eulerAngles().y));
    }
  engine::Time::SetTimeScale(0);
}

void UIManager::LocatePlayerOnMap() {
  if (mapImage) mapImage->transform().SetLocalScale(engine::Vec3(kMapOpenZoom));
  if (mapZSlider) mapZSlider->SetValue(kMapOpenZoom);  // its listener applies the zoom too
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->player) return;
  const engine::Vec3 p = gm->player->transform().position();
  if (engine::RectTransform* picture = RectOf(mapImage)) picture->SetAnchoredPosition(MapPositionFor(p.x, p.z));
}

void UIManager::PlaceMarkerOnWorld(engine::Vec2 markerCanvasPos) {
  engine::RectTransform* icon = RectOf(marker);
  engine::RectTransform* picture = RectOf(mapImage);
  if (!icon || !picture) return;
  Show(marker, true);
  // The touched point in the picture's own layout space, where the marker
  // icon (a child anchored at the picture's middle) sits.
  engine::Vec2 local{0};
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*picture, markerCanvasPos, nullptr, local))
    return;
  icon->SetAnchoredPosition(local);
  const engine::Vec2 uv = icon->anchoredPosition();
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  if (gm->worldMarker)
    gm->worldMarker->transform().SetPosition({uv.x / kMapUnitsPerMetre, 0, uv.y / kMapUnitsPerMetre});
  gm->ActivateMarker(true);
}

void UIManager::RemoveMarker() {
  if (GameManager::Instance) GameManager::Instance->ActivateMarker(false);
  Show(marker, false);
}

void UIManager::GoToMenu() {
  engine::Time::SetTimeScale(1);
  if (ProgressManager::Instance) ProgressManager::Instance->LoadMenuScene();
}

void UIManager::QuitGame() {
  engine::Log::Info("quitting from the pause screen");
  engine::AppLifetime::RequestQuit();
}

}  // namespace game
