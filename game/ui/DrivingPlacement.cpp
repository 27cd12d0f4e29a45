/*
 * Records the element's authored anchors, position and size once at start, then swaps between them
 * and the driving set when InTheCar changes. Place makes the whole swap and returns at once until
 * OnStart has done the recording.
 */
#include "game/ui/DrivingPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_REGISTER(DrivingPlacement) {
  using Self = DrivingPlacement;
  type.Field("drivingAnchor", &Self::drivingAnchor)
      .Field("drivingPosition", &Self::drivingPosition)
      .Field("drivingSize", &Self::drivingSize)
      .Method("Place", &Self::Place);
}

void DrivingPlacement::OnStart() {
  const auto& rect = engine::RectTransform::Ensure(object());
  anchorMin_ = rect.anchorMin(), anchorMax_ = rect.anchorMax();
  position_ = rect.anchoredPosition(), size_ = rect.sizeDelta();
  known_ = true;
  driving_ = false;
  Place();
}

// InTheCar may have changed while the element was disabled, so it is placed anew; before OnStart
// there is nothing recorded to place.
void DrivingPlacement::OnEnable() {
  if (known_) Place();
}

void DrivingPlacement::OnLateFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (known_ && gm && gm->InTheCar != driving_) Place();
}

void DrivingPlacement::Place() {
  if (!known_) return;
  const GameManager* gm = GameManager::Instance.Get();
  driving_ = gm && gm->InTheCar;
  auto& rect = engine::RectTransform::Ensure(object());
  rect.SetAnchorMin(driving_ ? drivingAnchor : anchorMin_);
  rect.SetAnchorMax(driving_ ? drivingAnchor : anchorMax_);
  rect.SetAnchoredPosition(driving_ ? drivingPosition : position_);
  // Both components must be zero to keep the authored size: {200, 0} counts as a size.
  rect.SetSizeDelta(driving_ && drivingSize != engine::Vec2(0) ? drivingSize : size_);
}

}  // namespace game
