#pragma once
// The game in a desktop window: SDL events go to the input (keys, mouse,
// touches, controllers, typed text for input fields), frames last as long as
// they really take, and the renderer draws into the window's GL context.
// F11 switches fullscreen, F3 the debug view, the backquote key the console:
// while it is open the keys type into it and nothing reaches the game, the
// pointer is free, and the game finds every key released.
//
// Settings, from window.json in the config folder when the player has one
// (F11 writes it there, so the choice of fullscreen survives a new version
// of the game), else from content/settings/window.json (every key optional):
//   "vsync"            true: wait for the display's refresh (default true)
//   "maxFps"           frame-rate cap in frames a second; 0: none (default 0)
//   "pauseOnFocusLoss" the game stops while another window has the focus (default true)
//   "fullscreen"       start fullscreen (default false)
#include <chrono>
#include <memory>
#include <string>

#include "apps/sandtown/Frontend.h"

namespace engine {
class GlWindow;
}  // namespace engine

namespace sandtown {

struct FrontendSettings {
  bool vsync = true;
  int maxFps = 0;
  bool pauseOnFocusLoss = true;
  bool fullscreen = false;

  /// Reads a settings file; a missing file gives the defaults, a bad one the
  /// defaults and one log line.
  static FrontendSettings Load(const std::string& path);
  /// The settings as a file holds them.
  std::string ToText() const;
  /// Writes them to window.json in the config folder; false (logged) when it cannot.
  bool SavePlayerFile() const;
};

class WindowFrontend final : public Frontend {
 public:
  /// Opens the window of the screen size the options ask for; null (logged)
  /// when it cannot be opened.
  static std::unique_ptr<WindowFrontend> Open(const Options& options, const FrontendSettings& settings);
  ~WindowFrontend() override;

  bool PumpEvents() override;
  float NextFrameTime() override;
  void Present() override;
  bool interactive() const override { return true; }
  bool headless() const override { return false; }
  engine::GlContext* glContext() override;

 private:
  WindowFrontend(std::unique_ptr<engine::GlWindow> window, const FrontendSettings& settings);
  void Handle(const SDL_Event& event);
  void UpdateScreenSize();
  void UpdateTextInput();
  void UpdateCursorLock();
  /// Waits, handling events, until the window has the focus again or is closed.
  void WaitForFocus();

  std::unique_ptr<engine::GlWindow> window_;
  FrontendSettings settings_;
  std::chrono::steady_clock::time_point lastFrame_;
  bool firstFrame_ = true;
  bool typing_ = false;
};

}  // namespace sandtown
