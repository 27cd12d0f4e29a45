/*
 * Reads the argument list into an Options value, or stops at the first bad argument with one line
 * of explanation. ParseOptions walks the arguments on a local copy, sorts flags from options that
 * take a value, and hands the latter to ApplyValue, which checks the text and stores it. The
 * helpers above it decide what counts as a number, a size or a folder. Script files are read
 * during this walk, so their commands join those of --exec in command-line order. The caller's
 * Options change after the whole line, including the check on --replay, has passed.
 */
#include "apps/sandtown/Options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <functional>
#include <string_view>

#include "engine/platform/Paths.h"

namespace sandtown {
namespace {

// With the shortest frame --frame-time allows, 0.0001 s, this makes 1e10 frames, against the
// roughly 9.2e18 an int64_t holds.
constexpr double kMaxSeconds = 1e6;
constexpr size_t kMaxScriptBytes = size_t{4} << 20;  // a script is lines of commands

// The whole text must be the number: "1.5s" stops at the s, so ptr is not end. std::from_chars
// also accepts "inf" and "nan", hence the isfinite test. `out` may already be written when this
// returns false, so callers pass a scratch variable.
bool ParseDouble(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes the whole text or fails, also when the value does not fit Int. For an unsigned Int a minus
// sign is refused, so a seed of "-1" is an error and does not wrap round to a huge number.
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// "1280x720" splits at index 4 into "1280" and "720"; "1280x720x2" fails because the rest after
// the first x is not a whole number. Width is stored before height is parsed, so a refused size
// can leave half of itself in the Options; that is the local copy ParseOptions throws away.
bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  std::string_view all(text);
  return ParseInt(all.substr(0, x), width) && ParseInt(all.substr(x + 1), height) && width > 0 &&
         height > 0 && width <= 16384 && height <= 16384;
}

// The error_code form makes a missing or unreachable path plain false where the other overload
// would throw.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Applies an option that takes a value; false with `error` set.
bool ApplyValue(const std::string& name, const std::string& value, Options& o, std::string& error) {
  // Returns false so that it can end an `||` or a conditional: the failed check itself sets the
  // message, as in "--seed: 'x' is not a whole number 0 or more".
  auto bad = [&](const char* what) {
    error = name + ": '" + value + "' is not " + what;
    return false;
  };
  double d = 0;
  if (name == "--seed") return ParseInt(value, o.seed) || bad("a whole number 0 or more");
  if (name == "--frame-time") {
    if (!ParseDouble(value, d) || d < 1e-4 || d > 1) return bad("a frame length in seconds (0.0001 to 1)");
    return o.frameTime = d, true;
  }
  if (name == "--seconds") {
    // Capped so the frame count it gives stays far inside a 64-bit integer.
    if (!ParseDouble(value, d) || d < 0 || d > kMaxSeconds) return bad("a number of seconds (0 to 1000000)");
    return o.seconds = d, true;
  }
  // Zero is accepted, and stays distinct from the option not being given because the field is an
  // optional.
  if (name == "--frames") {
    int64_t n = 0;
    if (!ParseInt(value, n) || n < 0) return bad("a number of frames (0 or more)");
    return o.frames = n, true;
  }
  if (name == "--scene") return !value.empty() ? (o.scene = value, true) : bad("a scene index or name");
  // The empty source marks a command typed on the command line; script lines carry "PATH:LINE"
  // there.
  if (name == "--exec") return o.commands.push_back({value, ""}), true;
  if (name == "--script") {
    std::string why;
    if (ReadScript(value, o.commands, &why)) return true;
    error = name + ": '" + value + "' is not a readable script file (" + why + ")";
    return false;
  }
  // The content folder must exist already, while the data and config folders below need no more
  // than a name here.
  if (name == "--content") return IsFolder(value) ? (o.contentDir = value, true) : bad("a folder");
  if (name == "--data-dir") return !value.empty() ? (o.dataDir = value, true) : bad("a folder");
  if (name == "--config-dir") return !value.empty() ? (o.configDir = value, true) : bad("a folder");
  if (name == "--record") return !value.empty() ? (o.recordFile = value, true) : bad("a file to record into");
  if (name == "--replay") return !value.empty() ? (o.replayFile = value, true) : bad("a recording");
  if (name == "--size") return ParseSize(value, o.width, o.height) || bad("a size WIDTHxHEIGHT such as 1280x720");
  // ParseOptions has already refused names outside kValueOptions, so this is reached by a name
  // listed there that has no branch above.
  error = "unknown option '" + name + "' (see --help)";
  return false;
}

bool IsFlag(const std::string& name) {
  return name == "--headless" || name == "--help" || name == "-h" || name == "--version";
}

void ApplyFlag(const std::string& name, Options& o) {
  if (name == "--headless") o.headless = true;
  if (name == "--help" || name == "-h") o.help = true;
  if (name == "--version") o.version = true;
}

// Must stay in step with the branches of ApplyValue: a name missing here is refused as unknown
// before ApplyValue sees it.
const char* const kValueOptions[] = {"--seed",    "--frame-time", "--seconds",  "--frames",
                                     "--scene",   "--exec",       "--script",   "--content",
                                     "--data-dir", "--config-dir", "--size",   "--record",
                                     "--replay"};

bool TakesValue(const std::string& name) {
  for (const char* o : kValueOptions)
    if (name == o) return true;
  return false;
}

}  // namespace

// Blank lines and comments are kept as entries, so the numbers match the file's lines. A file
// ending in a line break gives no extra entry. When the file cannot be read, `out` is left as it
// was.
bool ReadScript(const std::string& path, std::vector<CommandLineInput>& out, std::string* why) {
  std::optional<std::string> text = engine::Paths::ReadFile(path, kMaxScriptBytes, why);
  if (!text) return false;
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    out.push_back({line, path + ":" + std::to_string(number)});
  }
  return true;
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--exec=set a=b" gives the name "--exec" and the value "set
    // a=b". An argument without the two dashes is left whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    // A flag with an inline value, such as "--headless=1", passes by here so that the next check
    // can say it takes no value.
    if (!inlineValue && IsFlag(name)) {
      ApplyFlag(name, o);
      continue;
    }
    if (!TakesValue(name)) {
      error = IsFlag(name) ? name + " takes no value" : "unknown option '" + name + "' (see --help)";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = name + " needs a value (see --help)";
        return false;
      }
      // The next argument is taken as it is, even when it starts with dashes, and the increment
      // keeps the loop from reading it again as an option.
      value = argv[++i];
    }
    if (!ApplyValue(name, value, o, error)) return false;
  }
  if (!o.replayFile.empty()) {
    // A replay plays what was recorded, from the recorded start, in folders
    // of its own: it never changes the player's saved game.
    const char* clash = !o.commands.empty() ? "--exec and --script" : !o.recordFile.empty() ? "--record"
                        : !o.dataDir.empty() || !o.configDir.empty() ? "--data-dir and --config-dir" : nullptr;
    // One clash is named at a time, in the order tested: with both --exec and --record given, the
    // message speaks of "--exec and --script".
    if (clash) {
      error = std::string("--replay plays the recorded game as it was: it takes no ") + clash;
      return false;
    }
  }
  out = std::move(o);
  return true;
}

// The defaults in this text are written out by hand, so a changed initial value in Options, or a
// new entry in IsFlag or kValueOptions, needs a change here too.
std::string UsageText() {
  return R"(Usage: sandtown [OPTIONS]

The town game. With a display it opens a window; with --headless (or without
a display) it runs without one. Headless with no commands and no duration it
plays the demo: it boots scene 0 and visits every scene of the build list, in
fresh data and config folders of its own unless --data-dir or --config-dir
is given, so a saved game neither changes nor is changed by it.

Options:
  --headless             run without a window, with a fixed frame length
  --seed N               seed of the random numbers (default 0)
  --frame-time S         fixed frame length in seconds (headless default 1/60)
  --seconds S            run S seconds of frames, then quit
  --frames N             run N frames, then quit
  --scene N|NAME         start scene: build index or name (default 0)
  --exec "COMMAND"       run a console command after start-up (repeatable)
  --script FILE          run the console commands of FILE, one a line (# comments)
  --content DIR          load content from DIR instead of the game's content folder
  --data-dir DIR         persistent data folder (default: the XDG data folder)
  --config-dir DIR       folder of the preferences (default: the XDG config folder)
  --size WIDTHxHEIGHT    screen size in pixels (default 1280x720)
  --record FILE          record the game into FILE: its start, every input and
                         console line and frame time, and digests of its state
  --replay FILE          play a recording back (headless or in a window) and stop
                         at the first frame whose state differs from it; the seed,
                         start scene and screen size are the recording's
  --help                 print this text
  --version              print the version

Options also take the form --option=value. Commands from --exec and --script
run in the order given; type `help` as a command for the list of commands.
Standard output carries only what commands print; the log goes to standard
error and to sandtown.log in the data folder.

Without --record a game is still kept in memory: F9 in the window, or a crash,
writes it so far into recordings/ in the data folder, for --replay.

Exit status: 0 when everything ran, 1 when a command failed or an expectation
did not hold (or the start scene did not load, or a replay differed from its
recording), 2 for a bad command line or an unreadable recording.
)";
}

}  // namespace sandtown
