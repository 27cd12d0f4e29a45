/*
 * Polls the player's hit count and, when it changes, aims the arrow and refills two countdowns.
 * The countdowns run down each frame, and the alpha of the arrow and the flash is computed from
 * the time left, so a new hit during a fade restarts it at full length.
 */
#include "game/ui/HitMarker.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(HitMarker) {
  using Self = HitMarker;
  type.Field("marker", &Self::marker)
      .Field("flash", &Self::flash)
      .Field("markerRadius", &Self::markerRadius)
      .Field("markerFor", &Self::markerFor)
      .Field("flashFor", &Self::flashFor)
      .Field("flashAlpha", &Self::flashAlpha)
      .Method("Show", &Self::Show);
}

namespace {

PlayerController* Player() { return GameManager::Instance ? GameManager::Instance->player.Get() : nullptr; }

}  // namespace

void HitMarker::OnStart() {
  // Hits from before this HUD existed are not news.
  if (PlayerController* player = Player()) seenHits_ = player->hitCount;
  // No time left means alpha 0, which hides both images until the first hit.
  Fade(marker.Get(), 0, 1, 0);
  Fade(flash.Get(), 0, 1, 0);
}

void HitMarker::OnFrame() {
  PlayerController* player = Player();
  // Several hits between two frames show once, from the direction of the last.
  if (player && player->hitCount != seenHits_) {
    seenHits_ = player->hitCount;
    Show(player->lastHitFrom);
  }
  float dt = engine::Time::deltaTime();
  markerLeft_ = std::max(0.0f, markerLeft_ - dt);
  flashLeft_ = std::max(0.0f, flashLeft_ - dt);
  Fade(marker.Get(), markerLeft_, markerFor, 1);
  Fade(flash.Get(), flashLeft_, flashFor, flashAlpha);
}

float HitMarker::BearingTo(engine::Vec3 from) {
  const engine::Camera* view = engine::Camera::main();
  if (!view) return 0;
  engine::Vec3 ahead = view->transform().forward(), to = from - view->transform().position();
  // Height is dropped so that looking up or down does not bend the bearing. With nothing left to
  // compare, as for a hit from straight above, the answer is 0 and the arrow stands at the top.
  ahead.y = to.y = 0;
  if (glm::length(ahead) < 1e-4f || glm::length(to) < 1e-4f) return 0;
  return engine::math::SignedAngle(ahead, to, engine::math::kUp);
}

void HitMarker::Show(engine::Vec3 from) {
  float bearing = BearingTo(from);
  if (marker) {
    float rad = bearing * engine::math::kDeg2Rad;
    // Right of the view is right on the screen; behind is the bottom edge.
    engine::RectTransform& place = marker->rectTransform();
    // With radius 300, bearing 0 gives (0, 300), 90 gives (300, 0) and 180 gives (0, -300).
    place.SetAnchoredPosition(engine::Vec2(std::sin(rad), std::cos(rad)) * markerRadius);
    // The sign flips because a positive z rotation turns counter-clockwise: bearing 90 becomes -90
    // and the arrow points right.
    marker->transform().SetLocalRotation(engine::math::Euler(0, 0, -bearing));
  }
  markerLeft_ = markerFor;
  flashLeft_ = flashFor;
}

void HitMarker::Fade(engine::Image* image, float left, float length, float alpha) {
  if (!image) return;
  // With 0.125 s left of 0.25 and alpha 0.35 the flash stands at 0.175. A length of zero hides the
  // image instead of dividing by it.
  image->color.a = length > 0 ? alpha * left / length : 0;
}

}  // namespace game
