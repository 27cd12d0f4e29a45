#include "game/activities/PlaceMarker.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(PlaceMarker) {
  type.Field("placeMarker", &PlaceMarker::placeMarker)
      .Field("panned", &PlaceMarker::panned)
      .Method("PlaceMarkerOnMap", &PlaceMarker::PlaceMarkerOnMap);
}

void PlaceMarker::PlaceMarkerOnMap(engine::Vec2 pos) {
  if (UIManager::Instance) UIManager::Instance->PlaceMarkerOnWorld(pos);
}

void PlaceMarker::OnPointerDown(const engine::PointerEvent& e) {
  if (e.IsPrimary()) placeMarker = true;
}

void PlaceMarker::OnDrag(const engine::PointerEvent& e) {
  placeMarker = false;
  engine::RectTransform* picture = panned.Get();
  if (!picture || !e.IsPrimary()) return;
  // Screen pixels to the canvas's units, so the picture follows the finger.
  float scale = 1;
  if (const engine::Canvas* canvas = picture->GetComponentInParent<engine::Canvas>())
    scale = canvas->rootCanvas()->ScreenScale() > 0 ? canvas->rootCanvas()->ScreenScale() : 1;
  picture->SetAnchoredPosition(picture->anchoredPosition() + e.delta / scale);
}

// The release's own position: a mouse has no touch to read it from.
void PlaceMarker::OnPointerUp(const engine::PointerEvent& e) {
  if (!placeMarker || !e.IsPrimary()) return;
  placeMarker = false;
  PlaceMarkerOnMap(e.position);
}

}  // namespace game
