#pragma once
// The desktop window (SDL2) with its OpenGL 3.3 core context: resizable,
// fullscreen on demand, vsync as a setting, the game's title and an icon
// drawn in code. It tells when it gains or loses the player's focus, so the
// game can pause.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GlContext.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Sandtown";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

class GlWindow final : public GlContext {
 public:
  /// Opens the window and makes its context current; null (logged) when
  /// there is no display or no OpenGL 3.3 core.
  static std::unique_ptr<GlWindow> Open(const WindowSettings& settings);
  ~GlWindow() override;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool MakeCurrent() override;
  unsigned Framebuffer() const override { return 0; }
  int Width() const override;
  int Height() const override;
  void Present() override;

  /// Updates size and focus from a window event; call with every event.
  void HandleEvent(const SDL_Event& event);
  /// Called with false when the window loses focus and true when it gets it back.
  std::function<void(bool focused)> onFocusChanged;
  bool Focused() const { return focused_; }
  /// Whether the player closed the window.
  bool CloseRequested() const { return closeRequested_; }

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Fullscreen() const { return fullscreen_; }
  /// Vsync on or off; false when the driver refuses.
  bool SetVsync(bool on);
  void SetTitle(const std::string& title);
  /// The window's id in SDL events.
  unsigned Id() const;

 private:
  GlWindow() = default;
  void SetIcon();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool focused_ = true;
  bool fullscreen_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to come back to from fullscreen
  bool closeRequested_ = false;
};

}  // namespace engine
