#pragma once
// Records a game as it is played (see Recording.h for the file): the header at
// the start, then every queued console line, input event, screen size and
// frame time, and a digest of the world every kDigestFrames frames. With
// --record the lines go to that file as the game runs; without, they are kept
// in memory from the start (up to kMostKeptBytes), so that F9 or a crash can
// write the game so far into the data folder's recordings/, from which
// --replay plays it again. A replay can only start where the game started, so
// these recordings hold the whole game, not its last minutes alone.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/sandtown/Recording.h"

namespace engine {
class World;
}  // namespace engine

namespace sandtown {

struct Options;

class Recorder {
 public:
  static constexpr int64_t kDigestFrames = 120;
  static constexpr size_t kMostKeptBytes = size_t{64} << 20;

  /// What the run starts from: the options, the content, and the saved game
  /// and preferences in the folders.
  static RecordingHeader HeaderFor(const Options& options);
  /// The program that plays: its version, and its files' sizes and times.
  static std::string BuildIdentity();
  /// A digest of every content file, with its path.
  static std::string ContentDigest();
  /// The local time, for file names: "20270104-153000".
  static std::string Stamp();

  /// `file` empty: kept in memory only.
  Recorder(const RecordingHeader& header, const std::string& file);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  /// False (logged) when the --record file could not be made.
  bool ok() const { return ok_; }

  void Command(const std::string& text, const std::string& source);
  void Event(const SDL_Event& event);
  void Screen(int width, int height);
  /// A frame ran; after every kDigestFrames-th the world's digest follows.
  void Frame(float frameTime, const engine::World& world);
  /// Writes what is recorded so far (and its file, with --record) out.
  void Flush();

  /// Writes the game so far, as a recording, to `path`; false (logged) when it cannot.
  bool SaveCopy(const std::string& path);
  /// The recording written should the game crash: the --record file, else one in recordings/.
  void WriteOnCrash();

 private:
  void Add(const std::string& line);

  std::string kept_;     // lines not yet in the file (with --record), or all of them
  std::string file_;
  int fd_ = -1;
  bool ok_ = true;
  bool full_ = false;
  int64_t frames_ = 0;
  std::vector<std::string> figures_;
};

}  // namespace sandtown
