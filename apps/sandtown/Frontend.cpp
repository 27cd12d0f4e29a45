#include "apps/sandtown/Frontend.h"

#include <cstdlib>

#include "apps/sandtown/Options.h"
#include "engine/core/Log.h"

namespace sandtown {
namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<Frontend> CreateFrontend(const Options& options) {
  float frameTime = static_cast<float>(options.frameTime.value_or(Options::kHeadlessFrameTime));
  if (!options.headless) {
    // The desktop window plugs in here once the front end exists.
    if (!HasDisplay()) {
      engine::Log::Info("no display found: running headless");
    } else {
      engine::Log::Info("the game window is not available yet: running headless");
    }
  }
  return std::make_unique<HeadlessFrontend>(frameTime);
}

}  // namespace sandtown
