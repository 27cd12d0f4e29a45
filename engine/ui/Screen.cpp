/*
 * Keeps one screen size for the whole process, which every reader shares.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
  // Each side is clamped alone: SetSize(0, 600) stores 1 x 600.
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

}  // namespace engine
