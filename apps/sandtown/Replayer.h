#pragma once
// Plays a recording (Recording.h) back: the recorded console lines are queued
// and the recorded input events routed at the frames they came in, each
// frame runs for its recorded time, and after each digest's frame the world
// is held against it. The first frame that differs stops the replay with a
// line that names the frame and what differs.
#include <cstdint>
#include <vector>

#include "apps/sandtown/Recording.h"

namespace engine {
class Console;
class World;
}  // namespace engine

namespace sandtown {

class Frontend;

class Replayer {
 public:
  Replayer(Recording recording, engine::World& world, Frontend& frontend, engine::Console& console)
      : recording_(std::move(recording)), world_(world), frontend_(frontend), console_(console) {}

  /// Runs the next recorded frame; false once the recording is played out,
  /// a digest differs or the window was closed.
  bool Step();
  /// Says how the replay went; true when every digest matched.
  bool Finish() const;

  int64_t frames() const { return frames_; }

 private:
  bool CheckDigest(const WorldDigest& recorded);

  Recording recording_;
  engine::World& world_;
  Frontend& frontend_;
  engine::Console& console_;
  size_t next_ = 0;
  int64_t frames_ = 0;
  int digestsMatched_ = 0;
  bool differed_ = false;
  bool closed_ = false;
};

}  // namespace sandtown
