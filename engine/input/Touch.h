#pragma once
// A finger on the screen as the game sees it in one frame.
#include "engine/core/Math.h"

namespace engine {

/// The finger id of the touch a desktop mouse's drag on the look area makes.
/// It is for the view alone: the UI takes the mouse as its own pointer.
inline constexpr int kMouseTouchId = 100;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position{0.0f};       ///< pixels, origin at the bottom-left, y up
  Vec2 deltaPosition{0.0f};  ///< movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0.0f;    ///< seconds since the previous reading (0 when it began)
  int tapCount = 1;          ///< 2 for the second quick tap at one spot, and so on
};

}  // namespace engine
