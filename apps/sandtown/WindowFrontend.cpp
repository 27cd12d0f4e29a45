#include "apps/sandtown/WindowFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "apps/sandtown/Options.h"
#include "engine/console/ConsoleSession.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/DebugView.h"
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
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(std::move(opened), settings));
}

WindowFrontend::WindowFrontend(std::unique_ptr<engine::GlWindow> window, const FrontendSettings& settings)
    : window_(std::move(window)), settings_(settings) {
  input_.OpenDevices();
  UpdateScreenSize();
  SDL_StopTextInput();  // SDL starts with it on; fields switch it on when edited
  Log::Info("window ", window_->Width(), " x ", window_->Height(), (settings_.vsync ? ", vsync" : ""),
            settings_.maxFps > 0 ? ", at most " + std::to_string(settings_.maxFps) + " frames a second" : "");
}

WindowFrontend::~WindowFrontend() {
  input_.CloseDevices();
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
  if (settings_.pauseOnFocusLoss && !window_->Focused() && !window_->CloseRequested()) WaitForFocus();
  UpdateTextInput();
  UpdateCursorLock();
  return !window_->CloseRequested();
}

// The game asks for the pointer (mouse look); SDL hides it and reports motion
// only. The open console frees it.
void WindowFrontend::UpdateCursorLock() {
  const bool wanted = engine::Input::CursorLocked() && !(console_ && console_->open());
  if (wanted == (SDL_GetRelativeMouseMode() == SDL_TRUE)) return;
  if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) == 0) return;
  Log::Warning("the pointer cannot be held for mouse look: ", SDL_GetError());
  engine::Input::SetCursorLocked(false);  // asked once, told once
}

void WindowFrontend::WaitForFocus() {
  Log::Info("paused while the window is in the background");
  SDL_Event event;
  while (!window_->Focused() && !window_->CloseRequested()) {
    if (SDL_WaitEventTimeout(&event, kFocusPollMilliseconds)) Handle(event);
  }
  firstFrame_ = true;  // the time away is no frame time
  Log::Info("resumed");
}

void WindowFrontend::Handle(const SDL_Event& event) {
  window_->HandleEvent(event);
  if (HandleConsole(event)) return;
  // While a text field is edited the keys type: W walks no one and Q switches
  // no weapon. Releases still pass (nothing stays held), and Return, which
  // the cheat app's field also reads as its enter key.
  const bool typed = event.type == SDL_KEYDOWN && engine::TextInput::wanted() &&
                     event.key.keysym.scancode != SDL_SCANCODE_RETURN &&
                     event.key.keysym.scancode != SDL_SCANCODE_KP_ENTER;
  if (!typed) input_.Handle(event);
  if (event.type == SDL_KEYDOWN) HandleKey(event.key);
  for (const std::string& text : input_.TakeText()) engine::TextInput::Push(text);
  input_.FeedTiltFromKeys();
}

namespace {

std::optional<engine::ConsoleSession::EditKey> ConsoleKey(SDL_Scancode scancode) {
  using Edit = engine::ConsoleSession::EditKey;
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE: return Edit::Backspace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Edit::Submit;
    case SDL_SCANCODE_UP: return Edit::HistoryUp;
    case SDL_SCANCODE_DOWN: return Edit::HistoryDown;
    case SDL_SCANCODE_TAB: return Edit::Complete;
    case SDL_SCANCODE_PAGEUP: return Edit::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Edit::PageDown;
    case SDL_SCANCODE_ESCAPE: return Edit::Close;
    default: return std::nullopt;
  }
}

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
      return true;
    default: return false;
  }
}

}  // namespace

// The backquote key opens and closes the console. While it is open it takes
// every key, text, pointer and controller event, so typing never walks or
// fires; opening releases what the game held, so nothing stays pressed.
bool WindowFrontend::HandleConsole(const SDL_Event& event) {
  if (!console_) return false;
  const bool toggle = event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                      event.key.keysym.scancode == SDL_SCANCODE_GRAVE;
  if (toggle) {
    console_->Toggle();
    if (console_->open()) input_.ReleaseAll();
    UpdateTextInput();  // at once: the keys after it type
    return true;
  }
  if (!console_->open() || !IsInputEvent(event.type)) return false;
  if (event.type == SDL_TEXTINPUT) console_->Type(event.text.text);
  if (event.type == SDL_KEYDOWN)
    if (auto edit = ConsoleKey(event.key.keysym.scancode)) console_->Press(*edit);
  return true;
}

void WindowFrontend::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat == 0 && key.keysym.scancode == SDL_SCANCODE_F11) {
    window_->ToggleFullscreen();
    settings_.fullscreen = window_->Fullscreen();
    settings_.SavePlayerFile();  // the player's copy, read before the game's next time
  }
  if (key.repeat == 0 && key.keysym.scancode == SDL_SCANCODE_F3) engine::DebugView::Toggle();
  if (!engine::TextInput::wanted()) return;
  // Editing keys reach the field being edited as control characters.
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE: engine::TextInput::Push("\b"); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: engine::TextInput::Push("\n"); break;
    case SDL_SCANCODE_ESCAPE: engine::TextInput::Push("\x1b"); break;
    default: break;
  }
}

void WindowFrontend::UpdateScreenSize() {
  const int width = window_->Width(), height = window_->Height();
  if (width <= 0 || height <= 0) return;  // minimised
  input_.SetWindowSize(width, height);
  if (width != engine::Screen::width() || height != engine::Screen::height()) engine::Screen::SetSize(width, height);
}

void WindowFrontend::UpdateTextInput() {
  const bool wanted = engine::TextInput::wanted() || (console_ && console_->open());
  if (wanted == typing_) return;
  typing_ = wanted;
  wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

float WindowFrontend::NextFrameTime() {
  Clock::time_point now = Clock::now();
  if (settings_.maxFps > 0 && !firstFrame_) {
    const auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / settings_.maxFps));
    if (now < due) {
      std::this_thread::sleep_until(due);
      now = Clock::now();
    }
  }
  const float elapsed = firstFrame_ ? kFirstFrameTime : std::chrono::duration<float>(now - lastFrame_).count();
  firstFrame_ = false;
  lastFrame_ = now;
  return std::max(elapsed, 1e-4f);
}

void WindowFrontend::Present() { window_->Present(); }

}  // namespace sandtown
