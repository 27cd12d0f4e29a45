/*
 * Connects the game to a real SDL window and clock. PumpEvents drains the event queue through
 * Handle, then brings screen size, text input and pointer lock in line with what the game and
 * console want, blocking there while the window lacks focus if the settings say so. NextFrameTime
 * holds back to the frame cap and measures the time since its previous call. The two share
 * firstFrame_, which marks that no usable earlier time exists. The settings are loaded before the
 * window opens and written back when F11 changes them.
 */
#include "apps/sandtown/WindowFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "apps/sandtown/Options.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextInput.h"

namespace sandtown {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Log;

constexpr int kFocusPollMilliseconds = 100;
constexpr float kFirstFrameTime = 1.0f / 60.0f;
constexpr int kMostFramesPerSecond = 1000;

// A missing or mistyped key leaves `out` as it was, so the caller must put the default there
// first.
void Read(const nlohmann::json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    Log::Warning("window settings: '", key, "' must be true or false; using ", out);
}

// A number of any spelling (1e300, -7, 60.0) is read only when a whole
// number in range: converting an out-of-range double to int is undefined.
void ReadFrameCap(const nlohmann::json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // The type is tested first because get<double>() throws on a string. 60.0 passes and becomes 60;
  // 59.5 fails here, while 1e300 counts as whole and fails the range test below.
  const bool whole = it->is_number() && std::isfinite(it->get<double>()) && std::trunc(it->get<double>()) == it->get<double>();
  if (whole && it->get<double>() >= 0.0 && it->get<double>() <= kMostFramesPerSecond) {
    out = static_cast<int>(it->get<double>());
    return;
  }
  Log::Warning("window settings: '", key, "' must be a whole number from 0 to ", kMostFramesPerSecond, "; using ", out);
}

}  // namespace

FrontendSettings FrontendSettings::Load(const std::string& path) {
  FrontendSettings settings;
  std::ifstream in(path);
  if (!in) return settings;
  // With exceptions turned off, malformed text, an empty file included, comes back as a discarded
  // value, which the next test catches.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false, /*ignore_comments=*/true);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("window settings ", path, " are not a JSON object: using the defaults");
    return settings;
  }
  Read(j, "vsync", settings.vsync);
  ReadFrameCap(j, "maxFps", settings.maxFps);
  Read(j, "pauseOnFocusLoss", settings.pauseOnFocusLoss);
  Read(j, "fullscreen", settings.fullscreen);
  settings.maxFps = std::max(0, settings.maxFps);
  return settings;
}

std::string FrontendSettings::ToText() const {
  const nlohmann::ordered_json j = {
      {"vsync", vsync}, {"maxFps", maxFps}, {"pauseOnFocusLoss", pauseOnFocusLoss}, {"fullscreen", fullscreen}};
  return j.dump(2) + "\n";
}

// All four settings are written, not just the one that changed, so values loaded from another file
// are carried into the player's copy.
bool FrontendSettings::SavePlayerFile() const {
  return engine::Paths::WriteFileAtomically(engine::Paths::ConfigDir() + "/window.json", ToText());
}

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const Options& options, const FrontendSettings& settings) {
  engine::WindowSettings window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = settings.fullscreen;
  window.vsync = settings.vsync;
  std::unique_ptr<engine::GlWindow> opened = engine::GlWindow::Open(window);
  if (!opened) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(std::move(opened), settings));
}

WindowFrontend::WindowFrontend(std::unique_ptr<engine::GlWindow> window, const FrontendSettings& settings)
    : window_(std::move(window)), settings_(settings) {
  router_.input().OpenDevices();
  UpdateScreenSize();
  // This also makes SDL agree with typing_, which starts false; UpdateTextInput calls SDL only
  // when that flag changes.
  SDL_StopTextInput();  // SDL starts with it on; fields switch it on when edited
  Log::Info("window ", window_->Width(), " x ", window_->Height(), (settings_.vsync ? ", vsync" : ""),
            settings_.maxFps > 0 ? ", at most " + std::to_string(settings_.maxFps) + " frames a second" : "");
}

WindowFrontend::~WindowFrontend() {
  router_.input().CloseDevices();
  // The window has to go before SDL_Quit. Left to the member's own destruction, it would be closed
  // after this body, with SDL already shut down.
  window_.reset();
  SDL_Quit();  // SDL's own connections (the desktop bus) go with it
}

engine::GlContext* WindowFrontend::glContext() { return window_.get(); }

bool WindowFrontend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // Every frame rather than on size events only: fullscreen switches do not
  // always announce the size they end at.
  UpdateScreenSize();
  // A close request skips the wait, so a window closed from the background ends at once. While
  // waiting, the caller is held here and no frame runs.
  if (settings_.pauseOnFocusLoss && !window_->Focused() && !window_->CloseRequested()) WaitForFocus();
  // Repeated after the events because the game can start or end editing a field during a frame,
  // with no event to trigger the check in Handle.
  UpdateTextInput();
  UpdateCursorLock();
  return !window_->CloseRequested();
}

// The game asks for the pointer (mouse look); SDL hides it and reports motion
// only. The open console frees it.
void WindowFrontend::UpdateCursorLock() {
  const bool wanted = engine::Input::CursorLocked() && !router_.consoleOpen();
  // Compares with SDL's actual mode rather than a remembered flag, so the mode is set only when it
  // differs from what is wanted.
  if (wanted == (SDL_GetRelativeMouseMode() == SDL_TRUE)) return;
  if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) == 0) return;
  Log::Warning("the pointer cannot be held for mouse look: ", SDL_GetError());
  engine::Input::SetCursorLocked(false);  // asked once, told once
}

void WindowFrontend::WaitForFocus() {
  Log::Info("paused while the window is in the background");
  SDL_Event event;
  while (!window_->Focused() && !window_->CloseRequested()) {
    // The timeout lets the loop test focus and closing again even when no event arrives.
    if (SDL_WaitEventTimeout(&event, kFocusPollMilliseconds)) Handle(event);
  }
  firstFrame_ = true;  // the time away is no frame time
  Log::Info("resumed");
}

void WindowFrontend::Handle(const SDL_Event& event) {
  // The window sees the event before anything else, whether or not input is muted, so focus and
  // close handling keep working.
  window_->HandleEvent(event);
  // Key repeats are ignored, or holding F11 would keep switching back and forth.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11) {
    window_->ToggleFullscreen();
    settings_.fullscreen = window_->Fullscreen();
    settings_.SavePlayerFile();  // the player's copy, read before the game's next time
  }
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F9 &&
      onSaveRecording)
    onSaveRecording();
  // Muting stops only this path. A replay hands its recorded events straight to the router, so
  // live keys can be kept out while recorded ones get through.
  if (!inputMuted_) router_.Handle(event);
  UpdateTextInput();  // at once: after the backquote key the next keys type
}

void WindowFrontend::UpdateScreenSize() {
  const int width = window_->Width(), height = window_->Height();
  // The last usable size stays in force, so the rest of the game is not given a zero width or
  // height.
  if (width <= 0 || height <= 0) return;  // minimised
  router_.input().SetWindowSize(width, height);
  if (width != engine::Screen::width() || height != engine::Screen::height()) engine::Screen::SetSize(width, height);
}

void WindowFrontend::UpdateTextInput() {
  const bool wanted = engine::TextInput::wanted() || router_.consoleOpen();
  if (wanted == typing_) return;
  typing_ = wanted;
  wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

// With a cap of 50, a frame is due 20 ms after the last; a call at 12 ms sleeps for about 8, and a
// call at 25 ms returns at once with 0.025. Lateness is not made up, because the next frame is
// timed from the actual moment.
float WindowFrontend::NextFrameTime() {
  Clock::time_point now = Clock::now();
  if (settings_.maxFps > 0 && !firstFrame_) {
    const auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / settings_.maxFps));
    if (now < due) {
      std::this_thread::sleep_until(due);
      // Read again because a sleep can overrun, and the frame must last as long as really passed.
      now = Clock::now();
    }
  }
  // Before the first call lastFrame_ holds no real reading, and after a pause it is stale, so a
  // fixed sixtieth of a second stands in.
  const float elapsed = firstFrame_ ? kFirstFrameTime : std::chrono::duration<float>(now - lastFrame_).count();
  firstFrame_ = false;
  lastFrame_ = now;
  // Keeps the result above zero even if two clock readings coincide.
  return std::max(elapsed, 1e-4f);
}

void WindowFrontend::Present() { window_->Present(); }

}  // namespace sandtown
