/*
 * Steps through the recorded lines with one cursor, feeding commands to the console, events to the
 * input router and frame times to the world, and compares digests on the way. Each call to Step
 * consumes lines up to and including one frame and a digest directly behind it. Step is called
 * until it returns false, and Finish then turns the flags it left into the verdict.
 */
#include "apps/sandtown/Replayer.h"

#include "apps/sandtown/Digests.h"
#include "apps/sandtown/Frontend.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace sandtown {

using engine::Log;
using Kind = RecordedLine::Kind;

// One frame as the game ran it: the console's turn (lines queued in it, then
// run), the input events, the screen's size, then the frame itself.
bool Replayer::Step() {
  const std::vector<RecordedLine>& lines = recording_.lines;
  console_.Update();
  bool queued = false;
  for (; next_ < lines.size(); ++next_) {
    const RecordedLine& line = lines[next_];
    // Neighbouring commands share one console update, run before the next line of another kind:
    // two commands and then an event give two submits, one update, then the event.
    if (line.kind != Kind::Command && queued) {
      console_.Update();
      queued = false;
    }
    switch (line.kind) {
      case Kind::Command:
        console_.Submit(line.text, line.source);
        queued = true;
        break;
      case Kind::Event: frontend_.router().Handle(line.event); break;
      case Kind::Screen: engine::Screen::SetSize(line.width, line.height); break;
      case Kind::Digest:
        if (!CheckDigest(line.digest)) return false;
        break;
      case Kind::Crash:
        Log::Warning("replay: the game crashed here when it was played (signal ", line.signal, " after frame ",
                     line.frame, ")");
        break;
      case Kind::Frame:
        if (!frontend_.PumpEvents()) {
          closed_ = true;
          return false;
        }
        world_.Frame(line.frameTime);
        ++frames_;
        ++next_;
        // The digest belongs to the frame just run, so it is checked before the caller can change
        // the world.
        if (next_ < lines.size() && lines[next_].kind == Kind::Digest) {
          if (!CheckDigest(lines[next_].digest)) return false;
          ++next_;
        }
        return true;
    }
  }
  if (queued) console_.Update();
  return false;
}

// Only the figures named in the recording are computed, so both digests list the same names.
// frames_ already counts the frame just run: the digest after the first frame must say 1.
bool Replayer::CheckDigest(const WorldDigest& recorded) {
  std::vector<std::string> names;
  for (const auto& figure : recorded.figures) names.push_back(figure.first);
  const WorldDigest replayed = DigestWorld(world_, frames_, names);
  std::string difference = recorded.frame != frames_ ? "the recording's digest is of frame " +
                                                           std::to_string(recorded.frame)
                                                     : DescribeDifference(recorded, replayed);
  if (difference.empty()) {
    ++digestsMatched_;
    return true;
  }
  Log::Error("replay: frame ", frames_, " differs from the recording: ", difference);
  differed_ = true;
  return false;
}

// Closing the window early still counts as success, since no digest checked so far differed.
bool Replayer::Finish() const {
  if (differed_) return false;
  if (closed_) {
    Log::Info("replay: the window was closed after ", frames_, " frames (", digestsMatched_, " digests matched)");
    return true;
  }
  Log::Info("replay: ", frames_, " frames played, ", digestsMatched_, " digests matched");
  return true;
}

}  // namespace sandtown
