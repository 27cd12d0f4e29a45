#pragma once
// The map's touch surface: a tap (a press and release that was not a drag)
// puts the destination marker where it landed; a drag pans the map picture
// instead and places nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class RectTransform;
}

namespace game {

class PlaceMarker : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(PlaceMarker, engine::Behaviour)

 public:
  /// True between a press and a release that was not a drag.
  bool placeMarker = false;
  /// The map picture a drag pans (optional).
  engine::Ref<engine::RectTransform> panned;

  /// Hands a tap at a screen point to the HUD.
  void PlaceMarkerOnMap(engine::Vec2 pos);

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
};

}  // namespace game
