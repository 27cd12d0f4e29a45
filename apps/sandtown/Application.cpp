#include "apps/sandtown/Application.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "apps/sandtown/ConsoleOverlay.h"
#include "apps/sandtown/Demo.h"
#include "engine/audio/AudioBackends.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleSession.h"
#include "engine/ui/Screen.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/QualitySettings.h"
#include "engine/platform/AppLifetime.h"
#include "engine/platform/DesktopOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "game/player/PlayerCommands.h"

namespace sandtown {

using engine::Log;

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  if (world_) {
    services_.reset();
    engine::SceneManager::Detach(*world_);
    world_->RemoveSystem(&input_);
    world_->RemoveSystem(&ads_);
  }
  if (!scratchDir_.empty()) {
    Log::SetFile("");
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
  }
}

int Application::Run() {
  SetUpFolders();
  frontend_ = CreateFrontend(options_);
  if (PlaysDemo() && UseScratchFolders()) Log::SetFile(engine::Paths::DataDir() + "/sandtown.log");
  LoadPrefs();
  engine::DesktopOpener::SetHeadless(frontend_->headless());
  if (!options_.contentDir.empty()) engine::ContentRoot::Set(options_.contentDir);
  if (auto news = engine::ContentRoot::Resolve("settings/remote-settings.json")) engine::RemoteSettings::SetServerFile(*news);
  engine::Random::Seed(options_.seed);

  world_ = std::make_unique<engine::World>();
  WarnAboutLongFrames();
  world_->AddSystem(&input_);
  world_->AddSystem(&ads_);
  engine::SceneManager::Attach(*world_);
  services_ = std::make_unique<EngineServices>(*world_, engine::CreateAudioBackend(frontend_->headless()));
  engine::RenderSystem::Attach(*world_).SetContext(frontend_->glContext());
  SetUpInput();
  if (!LoadStartScene()) return 1;
  game::RegisterPlayerCommands();  // listed by help from the start; they answer once the town has a player

  // What commands print is the only thing on standard output; their error
  // lines join the log (standard error and the log file) as they are written.
  // The in-game console (a window only) shows both as well.
  engine::ConsoleSession* shown = nullptr;
  engine::Console console(
      [&shown](const std::string& line) {
        std::cout << line << '\n' << std::flush;
        if (shown) shown->AddOutput(line);
      },
      [&shown](const std::string& line) {
        Log::Write(engine::LogLevel::Info, line);
        if (shown) shown->AddOutput(line);
      });
  engine::ConsoleSession session(console);
  std::optional<ConsoleOverlay> overlay;
  if (frontend_->interactive()) {
    shown = &session;
    frontend_->router().SetConsole(&session);
    overlay.emplace(*world_, session);
  }
  for (const CommandLineInput& c : options_.commands) console.Submit(c.text, c.source);
  Loop(console, overlay ? &*overlay : nullptr);
  frontend_->router().SetConsole(nullptr);
  return console.failureCount() > 0 ? 1 : 0;
}

void Application::SetUpFolders() {
  if (!options_.dataDir.empty()) engine::Paths::SetDataDir(options_.dataDir);
  if (!options_.configDir.empty()) engine::Paths::SetConfigDir(options_.configDir);
  Log::SetFile(engine::Paths::DataDir() + "/sandtown.log");
  Log::Info("sandtown ", SANDTOWN_VERSION, " starting (seed ", options_.seed, ")");
}

// The demo buys, spends and saves as it tours the town: in the player's own
// folders it would change their saved game, and a save with other money or
// property would throw the tour's checks out. Unless folders were given, it
// plays in fresh ones of its own, removed when the run ends.
bool Application::UseScratchFolders() {
  if (!options_.dataDir.empty() && !options_.configDir.empty()) return false;
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "sandtown-demo-XXXXXX").string();
  if (error || !::mkdtemp(pattern.data())) {
    Log::Warning("the demo found no scratch folder (", error ? error.message() : std::strerror(errno),
                 "): it plays in the player's folders");
    return false;
  }
  scratchDir_ = pattern;
  if (options_.dataDir.empty()) engine::Paths::SetDataDir(scratchDir_ + "/data");
  if (options_.configDir.empty()) engine::Paths::SetConfigDir(scratchDir_ + "/config");
  Log::Info("the demo plays in folders of its own: ", scratchDir_);
  return true;
}

void Application::LoadPrefs() {
  engine::Prefs::Load(engine::Paths::ConfigDir() + "/prefs.json");
  engine::Screen::SetSize(options_.width, options_.height);
}

namespace {

// The player's own bindings from the config folder (written there by the
// settings' controls page), else the game's. A copy with mistakes is kept as
// it is and the game's bindings are used instead.
std::shared_ptr<engine::InputBindings> LoadBindings() {
  auto bindings = std::make_shared<engine::InputBindings>();
  const std::string own = engine::InputBindings::PlayerFile();
  if (std::filesystem::exists(own)) {
    if (bindings->LoadFile(own)) return bindings;
    Log::Warning(own, " has mistakes: the game's own key bindings are used, and the file is left as it is");
  }
  if (auto path = engine::ContentRoot::Resolve("input/bindings.json")) bindings->LoadFile(*path);
  return bindings;
}

}  // namespace

void Application::SetUpInput() {
  engine::Input::RegisterJoystickKit();
  engine::Input::SetBindings(LoadBindings());
  if (auto path = engine::ContentRoot::Resolve("settings/quality.json")) engine::QualitySettings::LoadFile(*path);
}

bool Application::LoadStartScene() {
  if (engine::SceneManager::LoadNow(options_.scene)) return true;
  Log::Error("the start scene ", options_.scene, " could not be loaded");
  return false;
}

void Application::WarnAboutLongFrames() const {
  float cap = world_->clock().maximumDeltaTime;
  if (options_.frameTime && *options_.frameTime > cap)
    Log::Warning("frame time ", *options_.frameTime, " s is above the ", cap,
                 " s cap of frame deltas: each frame advances the game by ", cap, " s");
}

bool Application::PlaysDemo() const {
  return !frontend_->interactive() && !FrameLimit() && options_.commands.empty();
}

std::optional<int64_t> Application::FrameLimit() const {
  std::optional<int64_t> limit = options_.frames;
  if (options_.seconds) {
    double frameTime = options_.frameTime.value_or(Options::kHeadlessFrameTime);
    // Frame lengths are floats: allow for their rounding before counting up.
    auto frames = static_cast<int64_t>(std::ceil(*options_.seconds / frameTime - 1e-6));
    limit = limit ? std::min(*limit, frames) : frames;
  }
  return limit;
}

void Application::Loop(engine::Console& console, ConsoleOverlay* overlay) {
  std::optional<int64_t> limit = FrameLimit();
  // Headless with nothing to do and no duration: the demo.
  std::optional<Demo> demo;
  if (PlaysDemo()) demo.emplace(console);
  int64_t framesRun = 0;
  while (true) {
    console.Update();
    if (demo) {
      demo->Update();
      console.Update();  // a step of the demo may finish at once
    }
    if (console.quitRequested() || engine::AppLifetime::QuitRequested()) break;
    if (limit && framesRun >= *limit) break;
    if (!limit && !frontend_->interactive() && !console.Busy() && (!demo || demo->done())) break;
    if (!frontend_->PumpEvents()) break;
    if (overlay) overlay->Update();
    world_->Frame(frontend_->NextFrameTime());
    frontend_->Present();
    ++framesRun;
  }
  if (console.Busy() && !console.quitRequested())
    Log::Info("the run ended after ", framesRun, " frames with console commands left");
}

}  // namespace sandtown
