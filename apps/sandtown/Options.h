#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandtown {

struct CommandLineInput {
  std::string text;
  std::string source;  // "FILE:LINE" for script lines, for error lines
};

struct Options {
  bool headless = false;
  uint64_t seed = 0;
  std::optional<double> frameTime;  // seconds; headless default 1/60
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::string scene = "0";
  std::vector<CommandLineInput> commands;  // --exec and --script lines, in order
  std::string contentDir;
  std::string dataDir;
  std::string configDir;
  std::string recordFile;  // --record: where the game's recording goes
  std::string replayFile;  // --replay: the recording to play back
  int width = 1280;
  int height = 720;
  bool help = false;
  bool version = false;

  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
};

/// Reads the arguments; false with one line for the user when an option is
/// unknown, lacks its value or has a bad one.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

/// Appends a script file's lines (each named "PATH:LINE"); false when it cannot be read.
bool ReadScript(const std::string& path, std::vector<CommandLineInput>& out, std::string* why = nullptr);

/// The text --help prints.
std::string UsageText();

}  // namespace sandtown
