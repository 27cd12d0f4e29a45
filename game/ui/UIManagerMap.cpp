// The HUD's full-screen map: opening it on the player's part of the town,
// locating the player again, and the destination marker a tap places.
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppLifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

engine::RectTransform* RectOf(const UIManager::ObjectRef& o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

// These belong to the town's map picture: its anchored position (2425, -1500)
// puts the town's middle in the middle of the view (MapAnchor takes it back).
constexpr float kMapOriginX = 2425, kMapOriginY = -1500;

float MapZoom(const UIManager& ui) {
  return ui.mapImage ? ui.mapImage->transform().localScale().x : UIManager::kMapOpenZoom;
}

// The widest zoom the slider allows shows the whole town, middle in the middle.
bool AtWidest(const UIManager& ui, float zoom) { return ui.mapZSlider && zoom <= ui.mapZSlider->minValue + 1e-3f; }

}  // namespace

engine::Vec2 UIManager::MapPositionFor(float x, float z, float zoom) {
  const float perMetre = zoom * kMapUnitsPerMetre;
  return {kMapOriginX - perMetre * x, kMapOriginY - perMetre * z};
}

engine::Vec2 UIManager::MapCentreFor(engine::Vec2 picture, float zoom) {
  const float perMetre = zoom * kMapUnitsPerMetre;
  return {(kMapOriginX - picture.x) / perMetre, (kMapOriginY - picture.y) / perMetre};
}

void UIManager::OpenMap(bool open) {
  Show(Map, open);
  FxManager::EndSlowMotion();
  if (!open) {
    TimeKeeper::Release(*this, "map");
    return;
  }
  GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->player) {
    const engine::Transform& player = gm->player->transform();
    const engine::Vec3 p = player.position();
    // The zoom the slider was left at, from one opening to the next.
    if (mapImage && mapZSlider) mapImage->transform().SetLocalScale(engine::Vec3(mapZSlider->value()));
    if (engine::RectTransform* picture = RectOf(mapImage)) {
      const float zoom = MapZoom(*this);
      picture->SetAnchoredPosition(AtWidest(*this, zoom) ? MapPositionFor(0, 0, zoom) : MapPositionFor(p.x, p.z, zoom));
    }
    if (engine::RectTransform* icon = RectOf(mapPlayerPos)) {
      icon->SetAnchoredPosition({kMapUnitsPerMetre * p.x, kMapUnitsPerMetre * p.z});
      icon->transform().SetLocalRotation(engine::math::Euler(0, 0, -player.eulerAngles().y));
    }
  }
  TimeKeeper::Stop(*this, "map");
}

void UIManager::LocatePlayerOnMap() {
  if (AtWidest(*this, MapZoom(*this))) {
    if (mapImage) mapImage->transform().SetLocalScale(engine::Vec3(kMapOpenZoom));
    if (mapZSlider) mapZSlider->SetValueWithoutNotify(kMapOpenZoom);
  }
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->player) return;
  const engine::Vec3 p = gm->player->transform().position();
  if (engine::RectTransform* picture = RectOf(mapImage)) picture->SetAnchoredPosition(MapPositionFor(p.x, p.z, MapZoom(*this)));
}

void UIManager::OnMapZoomed(float value) {
  if (!mapImage || value <= 0) return;
  engine::RectTransform* picture = RectOf(mapImage);
  const float before = MapZoom(*this);
  // Zooming keeps the middle of the view; leaving the widest zoom comes back to the player.
  engine::Vec2 centre = picture ? MapCentreFor(picture->anchoredPosition(), before) : engine::Vec2(0);
  GameManager* gm = GameManager::Instance.Get();
  if (AtWidest(*this, before) && gm && gm->player) {
    const engine::Vec3 p = gm->player->transform().position();
    centre = {p.x, p.z};
  }
  mapImage->transform().SetLocalScale(engine::Vec3(value));
  // The player's and the marker's icons keep the size they have at the first zoom.
  for (const ObjectRef* icon : {&mapPlayerPos, &marker})
    if (*icon) (*icon)->transform().SetLocalScale(engine::Vec3(kMapOpenZoom / value));
  if (!picture) return;
  picture->SetAnchoredPosition(AtWidest(*this, value) ? MapPositionFor(0, 0, value) : MapPositionFor(centre.x, centre.y, value));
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
  // Whatever held time in the town lets go: the loading screen runs on game time.
  TimeKeeper::ReleaseAll(world());
  if (ProgressManager::Instance) ProgressManager::Instance->LoadMenuScene();
}

void UIManager::QuitGame() {
  engine::Log::Info("quitting from the pause screen");
  engine::AppLifetime::RequestQuit();
}

}  // namespace game
