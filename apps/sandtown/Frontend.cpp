/*
 * Picks what the game runs in. A window is tried unless headless was asked for; a missing display
 * or a failed opening falls back to the headless frontend, so callers get an object either way.
 */
#include "apps/sandtown/Frontend.h"

#include <cstdlib>
#include <filesystem>

#include "apps/sandtown/Options.h"
#include "apps/sandtown/WindowFrontend.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace sandtown {
namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

// The player's own copy in the config folder comes first: the game's copy
// is replaced by every new version of the game.
std::string SettingsFile(const Options& options) {
  const std::string own = engine::Paths::ConfigDir() + "/window.json";
  if (std::filesystem::exists(own)) return own;
  const std::string& content = options.contentDir.empty() ? engine::ContentRoot::Path() : options.contentDir;
  return content + "/settings/window.json";
}

}  // namespace

std::unique_ptr<Frontend> CreateFrontend(const Options& options) {
  // Only the headless fallback uses this length; a window measures real time, so --frame-time does
  // not change its frames.
  float frameTime = static_cast<float>(options.frameTime.value_or(Options::kHeadlessFrameTime));
  if (!options.headless) {
    if (!HasDisplay()) {
      engine::Log::Info("no display found: running headless");
    } else if (auto window = WindowFrontend::Open(options, FrontendSettings::Load(SettingsFile(options)))) {
      return window;
    } else {
      engine::Log::Info("the game window could not be opened: running headless");
    }
  }
  return std::make_unique<HeadlessFrontend>(frameTime);
}

}  // namespace sandtown
