#pragma once
// The size of the screen the game draws to, in pixels. The window sets it
// when it opens and when it is resized; headless runs and tests set it
// themselves (1280 x 720 until told).
#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  /// Sizes below one pixel are raised to one.
  static void SetSize(int width, int height);
};

}  // namespace engine
