#pragma once
// One run of the game: start-up in the order the engine needs it, the frame
// loop with the console between frames, and the exit status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/sandtown/EngineServices.h"
#include "apps/sandtown/FrameServices.h"
#include "apps/sandtown/Frontend.h"
#include "apps/sandtown/Options.h"

namespace engine {
class Console;
class World;
}  // namespace engine

namespace sandtown {

class ConsoleOverlay;
class Recorder;
struct Recording;

class Application {
 public:
  explicit Application(Options options);
  ~Application();

  /// Runs the game; the exit status: 0, or 1 when the start scene did not
  /// load, a command failed or an expectation did not hold.
  int Run();

 private:
  /// The data and config folders from the options, and the log file.
  void SetUpFolders();
  /// Fresh folders for the demo where none were given; false if it keeps the player's.
  bool UseScratchFolders();
  void LoadPrefs();
  void SetUpInput();
  bool LoadStartScene();
  void WarnAboutLongFrames() const;
  /// Runs frames until the run ends; `overlay` (a window only) shows the in-game console.
  void Loop(engine::Console& console, ConsoleOverlay* overlay);
  /// Plays the recording back; true when every digest matched.
  bool Replay(Recording recording, engine::Console& console, ConsoleOverlay* overlay);
  /// The seed, start scene and screen size of the recording, and its saved
  /// game and preferences in fresh folders.
  void StartAsRecorded(const Recording& recording);
  /// From here on the game is recorded (into --record's file, or kept for F9 and crashes).
  bool StartRecording(engine::Console& console);
  /// F9: the game so far and a screenshot, side by side in recordings/.
  void SaveRecordingAndScreenshot();
  /// Headless with nothing to do and no duration: the demo plays.
  bool PlaysDemo() const;
  /// Frames to run before quitting, from --frames and --seconds.
  std::optional<int64_t> FrameLimit() const;

  Options options_;
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<EngineServices> services_;
  InputService input_;
  AdvertisingService ads_;
  std::unique_ptr<Recorder> recorder_;
  std::string scratchDir_;  // the demo's own data and config folders, if it made them
};

}  // namespace sandtown
