/*
 * Opens an SDL window with an OpenGL context and follows its events. Open builds things in a fixed
 * order: video subsystem, attributes, window, context, then the settings that need them; the
 * destructor undoes it in reverse. HandleEvent turns SDL events into the focus and close flags,
 * while the size is asked of SDL at each call. Fullscreen switching remembers the windowed size so
 * that it can be restored.
 */
#include "engine/render/GlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kIconSize = 32;

// A sun over the dunes under a blue sky, one RGBA byte quad a pixel, top row first.
std::vector<std::uint8_t> IconPixels() {
  std::vector<std::uint8_t> pixels(kIconSize * kIconSize * 4);
  for (int row = 0; row < kIconSize; ++row) {
    for (int x = 0; x < kIconSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(row);
      // The dune's edge swings between rows 18 and 24, and pixels below it are sand.
      const float dune = 21.0f + 3.0f * std::sin(fx * 0.25f);
      const float sun = std::hypot(fx - 20.0f, fy - 11.0f);
      // The sky brightens downwards: red runs from 60 in row 0 to 153 in row 31 and green from 120
      // to 213, so neither overflows a byte.
      auto r = static_cast<std::uint8_t>(60 + row * 3);
      auto g = static_cast<std::uint8_t>(120 + row * 3);
      std::uint8_t b = 230;
      if (sun < 7.0f) r = 255, g = 210, b = 60;
      if (fy > dune) r = 222, g = 184, b = 120;
      std::uint8_t* p = &pixels[static_cast<size_t>(row * kIconSize + x) * 4];
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  }
  return pixels;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning("No window: SDL video unavailable (", SDL_GetError(), ")");
    return nullptr;
  }
  // Made only once SDL video is up, because the destructor always quits the subsystem. From here
  // each early return cleans up through it.
  std::unique_ptr<GlWindow> window(new GlWindow());
  // SDL reads these attributes when it creates the window and context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window->window_) {
    Log::Warning("No window: ", SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    Log::Warning("No OpenGL 3.3 core context for the window: ", SDL_GetError());
    return nullptr;
  }
  window->MakeCurrent();
  LogDriver("window");
  window->SetIcon();
  // The swap interval applies to the current context, so this comes after MakeCurrent. A refusal
  // is logged and the window still opens.
  window->SetVsync(settings.vsync);
  if (settings.fullscreen) window->SetFullscreen(true);
  return window;
}

// Either pointer may be null after a failed Open. The context goes before its window, and the
// subsystem last.
GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlWindow::MakeCurrent() {
  return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// The drawable size is in pixels, which is what GL viewports use; SDL's window size is in screen
// units and can differ.
int GlWindow::Width() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int GlWindow::Height() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

void GlWindow::Present() { SDL_GL_SwapWindow(window_); }

void GlWindow::HandleEvent(const SDL_Event& event) {
  // SDL_QUIT carries no window id, so it is handled before events of other windows are dropped.
  if (event.type == SDL_QUIT) closeRequested_ = true;
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != Id()) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // Repeated events are swallowed, so the callback runs only on a real change. As focused_
      // starts true, a first focus gain reports nothing.
      if (focused == focused_) break;
      focused_ = focused;
      if (onFocusChanged) onFocusChanged(focused);
      break;
    }
    default: break;
  }
}

void GlWindow::SetFullscreen(bool on) {
  // Saved only when leaving windowed mode; a second call with true would otherwise overwrite it
  // with the fullscreen size.
  if (on && !fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  // Desktop fullscreen keeps the display mode, so switching is instant.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Fullscreen ", (on ? "on" : "off"), " failed: ", SDL_GetError());
    return;
  }
  // Back in a window, SDL may keep the fullscreen size (without a window
  // manager it always does): ask for the window's own size again.
  if (!on && fullscreen_ && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  // Reached only when SDL agreed, so the flag keeps its old value after a failure.
  fullscreen_ = on;
}

bool GlWindow::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  Log::Warning("Vsync ", (on ? "on" : "off"), " refused: ", SDL_GetError());
  return false;
}

void GlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

unsigned GlWindow::Id() const { return SDL_GetWindowID(window_); }

void GlWindow::SetIcon() {
  std::vector<std::uint8_t> pixels = IconPixels();
  // The surface borrows the pixels instead of copying them, so the vector must outlive it. A row
  // is 32 * 4 = 128 bytes.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

}  // namespace engine
