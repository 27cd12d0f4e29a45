/*
 * Carries one run of the game from its options to an exit status. Run settles the options first,
 * taking seed, scene and screen size from a recording if one is replayed, then sets up folders,
 * front end, preferences and world in an order where later steps read what earlier ones set.
 * Control then goes either to Replay, which is fed by the recording, or to StartRecording and
 * Loop, where the console acts between frames and the recorder notes each frame. The console and
 * its session live on Run's stack, while the front end, world and recorder are members that the
 * helpers share.
 */
#include "apps/sandtown/Application.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "apps/sandtown/ConsoleOverlay.h"
#include "apps/sandtown/Demo.h"
#include "apps/sandtown/Recorder.h"
#include "apps/sandtown/Recording.h"
#include "apps/sandtown/Replayer.h"
#include "engine/audio/AudioBackends.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleSession.h"
#include "engine/ui/Screen.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/QualitySettings.h"
#include "engine/platform/AppLifetime.h"
#include "engine/platform/DesktopOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/player/PlayerCommands.h"

namespace sandtown {

using engine::Log;

namespace {

// For the tests of crash recordings: a crash on purpose, said with its frame
// so that a replay can be seen to reach the same one.
void RegisterCrashCommand() {
  engine::ConsoleCommands::Register("crash", "crash", "crashes the game on purpose (tests of crash recordings)",
                                    [](engine::Console&, const std::vector<engine::Token>&) {
                                      // Logged before the signal is raised, because nothing after
                                      // the raise can be counted on to run.
                                      Log::Error("crash: crashing on purpose after frame ",
                                                 engine::Time::frameCount());
                                      std::raise(SIGSEGV);
                                    });
}

}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  // Run can return before it makes a world, for instance when the replay file cannot be read. The
  // services hold a reference to the world, so they go first. input_ and ads_ are declared after
  // world_ and so are destroyed before it; they are taken out here so that the world is not left
  // pointing at them.
  if (world_) {
    services_.reset();
    engine::SceneManager::Detach(*world_);
    world_->RemoveSystem(&input_);
    world_->RemoveSystem(&ads_);
  }
  // Set only after mkdtemp has made the folder, so the removal never reaches folders given in the
  // options.
  if (!scratchDir_.empty()) {
    Log::SetFile("");
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
  }
}

int Application::Run() {
  std::optional<Recording> replay;
  if (!options_.replayFile.empty()) {
    std::string error;
    // Read before any set-up, so an unreadable recording ends the run with status 2 and leaves
    // folders and log untouched.
    replay = recording::Read(options_.replayFile, error);
    if (!replay) {
      std::cerr << "sandtown: --replay: " << error << '\n';
      return 2;
    }
    // The recording's values replace the command line's here, before the screen size, the random
    // seed and the start scene are taken from the options.
    options_.seed = replay->header.seed;
    options_.scene = replay->header.scene;
    options_.width = replay->header.width;
    options_.height = replay->header.height;
  }
  SetUpFolders();
  // Must come before PlaysDemo, which asks the front end whether it is interactive.
  frontend_ = CreateFrontend(options_);
  // The log was opened in the first data folder; once the scratch folders are in use it moves to
  // the new one.
  if ((PlaysDemo() || replay) && UseScratchFolders()) Log::SetFile(engine::Paths::DataDir() + "/sandtown.log");
  // Comes before LoadPrefs, because the recording's files may include the preferences that
  // LoadPrefs reads.
  if (replay) StartAsRecorded(*replay);
  LoadPrefs();
  engine::DesktopOpener::SetHeadless(frontend_->headless());
  // Set before the first Resolve below, so that all content is looked up under the chosen folder.
  if (!options_.contentDir.empty()) engine::ContentRoot::Set(options_.contentDir);
  if (auto news = engine::ContentRoot::Resolve("settings/remote-settings.json")) engine::RemoteSettings::SetServerFile(*news);
  // Seeded before the world and the start scene exist, so that random draws made while loading
  // repeat for the same seed.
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
  RegisterCrashCommand();

  // What commands print is the only thing on standard output; their error
  // lines join the log (standard error and the log file) as they are written.
  // The in-game console (a window only) shows both as well.
  engine::ConsoleSession* shown = nullptr;
  // Both writers hold `shown` by reference: it is null for now, and once it is set below the same
  // writers also feed the in-game console.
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
  if (frontend_->interactive() || replay) {
    shown = &session;
    frontend_->router().SetConsole(&session);  // a replay types into it as the player did
    if (frontend_->interactive()) overlay.emplace(*world_, session);
  }
  int status = 0;
  if (replay) {
    status = Replay(std::move(*replay), console, overlay ? &*overlay : nullptr) ? 0 : 1;
  } else {
    // Recording starts before the commands are submitted, so the observer sees them and they
    // become part of the recording.
    if (!StartRecording(console)) return 1;
    for (const CommandLineInput& c : options_.commands) console.Submit(c.text, c.source);
    Loop(console, overlay ? &*overlay : nullptr);
    // Commands that fail do not stop the loop; they are counted and turn the status to 1 at the
    // end.
    status = console.failureCount() > 0 ? 1 : 0;
  }
  // The router belongs to the front end and outlives the local session, and its observer uses
  // recorder_. Both are unhooked before the session and the recorder go.
  frontend_->router().SetConsole(nullptr);
  frontend_->router().SetObserver(nullptr);
  recorder_.reset();
  return status;
}

void Application::SetUpFolders() {
  // The folders are set before the log file, whose path comes from the data folder.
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
  // With one of the two given, a scratch folder is still made, and only the missing one is placed
  // in it.
  if (!options_.dataDir.empty() && !options_.configDir.empty()) return false;
  std::error_code error;
  // mkdtemp writes the chosen letters over the X's in place, so the string must be writable and
  // afterwards holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path(error) / "sandtown-demo-XXXXXX").string();
  // The lookup error is tested first, so mkdtemp is not tried on a path that was not found; the
  // message then takes its reason from whichever call failed.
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
    // A file that fails to load falls through to the game's bindings, so the caller gets an object
    // in every case, even when no bindings file is found.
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
  // Reads the world's clock, so the world must exist already. It only warns; the frame time stays
  // as given.
  float cap = world_->clock().maximumDeltaTime;
  if (options_.frameTime && *options_.frameTime > cap)
    Log::Warning("frame time ", *options_.frameTime, " s is above the ", cap,
                 " s cap of frame deltas: each frame advances the game by ", cap, " s");
}

bool Application::PlaysDemo() const {
  // Any limit, command or replay rules the demo out. Run and Loop both ask, and the answers must
  // agree, or the demo would play outside its scratch folders.
  return !frontend_->interactive() && !FrameLimit() && options_.commands.empty() && options_.replayFile.empty();
}

std::optional<int64_t> Application::FrameLimit() const {
  // With both limits given the smaller wins; with neither the result is empty and the run has no
  // limit. At 0.25 s a frame, 2 seconds are 8 frames and 2.1 seconds (8.4 frames) round up to 9;
  // with a frame count of 5 as well, the result is 5.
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
  // StartRecording must have run, since the loop uses recorder_ without testing it.
  std::optional<int64_t> limit = FrameLimit();
  // Headless with nothing to do and no duration: the demo.
  std::optional<Demo> demo;
  if (PlaysDemo()) demo.emplace(console);
  int64_t framesRun = 0;
  // Starts at the size LoadPrefs gave the screen, so only later changes are recorded.
  std::pair<int, int> screen{options_.width, options_.height};
  while (true) {
    // Commands run before the frame, so the frame that follows already shows what they did.
    console.Update();
    if (demo) {
      demo->Update();
      console.Update();  // a step of the demo may finish at once
    }
    if (console.quitRequested() || engine::AppLifetime::QuitRequested()) break;
    // Tested before the frame runs, so a limit of 0 runs none.
    if (limit && framesRun >= *limit) break;
    // Without a limit, a headless run ends once the console is idle and the demo, if there is one,
    // is done. With a limit it goes on to the last frame even when idle.
    if (!limit && !frontend_->interactive() && !console.Busy() && (!demo || demo->done())) break;
    if (!frontend_->PumpEvents()) break;
    if (std::pair(engine::Screen::width(), engine::Screen::height()) != screen) {
      // Noted before the frame is, so the recording has the new size ahead of the first frame that
      // runs with it.
      screen = {engine::Screen::width(), engine::Screen::height()};
      recorder_->Screen(screen.first, screen.second);
    }
    if (overlay) overlay->Update();
    // Asked for once and kept, so the length recorded is exactly the one the world ran with.
    const float frameTime = frontend_->NextFrameTime();
    world_->Frame(frameTime);
    recorder_->Frame(frameTime, *world_);
    frontend_->Present();
    ++framesRun;
  }
  if (console.Busy() && !console.quitRequested())
    Log::Info("the run ended after ", framesRun, " frames with console commands left");
}

void Application::StartAsRecorded(const Recording& recording) {
  for (const EmbeddedFile& file : recording.header.files) {
    // A file marked with anything but "config" goes to the data folder.
    const std::string folder = file.folder == "config" ? engine::Paths::ConfigDir() : engine::Paths::DataDir();
    engine::Paths::WriteFileAtomically(folder + "/" + file.name, file.bytes);
  }
  Log::Info("replay: ", options_.replayFile, " (seed ", options_.seed, ", scene ", options_.scene, ", ",
            recording.header.files.size(), " saved files)");
  // A different build or different content only brings a warning; the replay still runs.
  if (recording.header.build != Recorder::BuildIdentity())
    Log::Warning("replay: recorded by another build of the game (", recording.header.build, "): it may go its own way");
  if (recording.header.content != Recorder::ContentDigest())
    Log::Warning("replay: recorded with other content: it may go its own way");
}

bool Application::StartRecording(engine::Console& console) {
  // The recorder is made even when no record file was named, because Loop and the save key both
  // need it. If it is not ok, Run ends with status 1.
  recorder_ = std::make_unique<Recorder>(Recorder::HeaderFor(options_), options_.recordFile);
  if (!recorder_->ok()) return false;
  if (!options_.recordFile.empty()) Log::Info("recording the game into ", options_.recordFile);
  // Lines typed into the in-game console are recorded as the keys that typed them.
  console.ObserveSubmissions([this](const std::string& line, const std::string& source) {
    if (source != engine::ConsoleSession::kSource) recorder_->Command(line, source);
  });
  frontend_->router().SetObserver([this](const SDL_Event& event) { recorder_->Event(event); });
  frontend_->onSaveRecording = [this] { SaveRecordingAndScreenshot(); };
  return true;
}

void Application::SaveRecordingAndScreenshot() {
  // One stem for both files, so the recording and its picture share a name.
  const std::string stem = engine::Paths::DataDir() + "/recordings/game-" + Recorder::Stamp();
  if (!recorder_->SaveCopy(stem + ".recording")) return;
  std::string error;
  engine::RenderSystem* renderer = engine::RenderSystem::Of(*world_);
  auto picture = renderer ? renderer->Capture(error) : std::nullopt;
  // The recording is already saved here, so a missing or unwritable picture costs only a warning.
  if (!picture || !engine::Screenshot::Save(*picture, stem + ".png"))
    Log::Warning("no screenshot beside the recording: ", picture ? "it could not be written" : error);
}

bool Application::Replay(Recording recording, engine::Console& console, ConsoleOverlay* overlay) {
  // Muted before the first step, so that live keys and pointer do not mix with the recorded ones.
  frontend_->MuteInput(true);
  Replayer replayer(std::move(recording), *world_, *frontend_, console);
  // Ends when the console asks to quit or the recording has no further step; Finish gives the
  // verdict in both cases.
  while (!console.quitRequested() && replayer.Step()) {
    if (overlay) overlay->Update();
    frontend_->Present();
  }
  return replayer.Finish();
}

}  // namespace sandtown
