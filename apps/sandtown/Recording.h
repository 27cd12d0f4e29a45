#pragma once
// A recorded game as a text file: everything that drives a run, so that a
// replay reaches the same state. After a header come the run's lines in the
// order they happened:
//
//   sandtown-recording 1
//   build VERSION ID            the program that played it
//   content DIGEST              its content files
//   seed N / scene NAME / screen W H
//   file config|data NAME B64   a saved game or preferences file at the start
//   begin
//   S W H                       the screen's size changed
//   C SOURCE<tab>LINE           a console line was queued (--exec, --script, the demo)
//   E HEX                       an input event, as SDL gave it to the game
//   F DT                        a frame ran, DT seconds long (C99 hex float: exact)
//   D FRAME HASH<tab>NAME=VALUE<tab>...   the world's digest after that frame
//   X SIGNAL FRAME              the game crashed there
//
// Lines typed into the console in the window are not C lines: the keys that
// typed them are E lines, and a replay types them again.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandtown {

struct EmbeddedFile {
  std::string folder;  // "config" or "data"
  std::string name;
  std::string bytes;
};

struct RecordingHeader {
  std::string build;
  std::string content;
  uint64_t seed = 0;
  std::string scene = "0";
  int width = 1280;
  int height = 720;
  std::vector<EmbeddedFile> files;
};

struct WorldDigest {
  int64_t frame = 0;
  uint64_t hash = 0;
  std::vector<std::pair<std::string, std::string>> figures;  // name, value as the console shows it
};

struct RecordedLine {
  enum class Kind { Screen, Command, Event, Frame, Digest, Crash };
  Kind kind = Kind::Frame;
  int width = 0, height = 0;  // Screen
  std::string source, text;   // Command
  SDL_Event event{};          // Event
  float frameTime = 0;        // Frame
  WorldDigest digest;         // Digest
  int signal = 0;             // Crash
  int64_t frame = 0;          // Crash
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedLine> lines;
};

namespace recording {

constexpr const char* kMagic = "sandtown-recording 1";
/// A recording larger than this is refused rather than read.
constexpr size_t kMostBytes = size_t{512} << 20;

std::string HeaderText(const RecordingHeader& header);
std::string ScreenLine(int width, int height);
std::string CommandLine(std::string_view source, std::string_view text);
std::string EventLine(const SDL_Event& event);
std::string FrameLine(float frameTime);
std::string DigestLine(const WorldDigest& digest);
std::string CrashLine(int signal, int64_t frame);

/// Reads a recording; nullopt with `error` naming the line when it is not one.
std::optional<Recording> Read(const std::string& path, std::string& error);
std::optional<Recording> Parse(std::string_view text, std::string& error);

/// A 64-bit value as 16 hexadecimal digits, as digests and identities are written.
std::string Hex64(uint64_t value);

std::string Base64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace recording
}  // namespace sandtown
