#pragma once
// Where the last hit came from: an arrow at the edge of the screen pointing
// toward whoever struck, shot or blew up the player, and a short red flash
// over the whole view, both fading. Reads the player's last hit each frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class HitMarker : public engine::Behaviour {
  ENGINE_CLASS(HitMarker, engine::Behaviour)

 public:
  engine::Ref<engine::Image> marker;  // the arrow, pointing up at rest, centred on the screen
  engine::Ref<engine::Image> flash;   // a full-screen red veil
  float markerRadius = 300;           // canvas pixels from the centre to the arrow
  float markerFor = 1.2f;             // seconds the arrow takes to fade
  float flashFor = 0.25f;             // seconds the flash takes to fade
  float flashAlpha = 0.35f;

  /// Points the arrow toward `from` as the player's view sees it, and flashes.
  void Show(engine::Vec3 from);
  /// Degrees to turn right, from the main camera's heading, to face `from` (-180..180].
  static float BearingTo(engine::Vec3 from);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Fade(engine::Image* image, float left, float length, float alpha);

  int seenHits_ = 0;
  float markerLeft_ = 0;
  float flashLeft_ = 0;
};

}  // namespace game
