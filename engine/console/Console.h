#pragma once
// The console: runs command lines between frames, in order. The same console
// serves --exec, --script and the in-game console; it writes what commands
// print and what goes wrong through two callbacks, so its owner decides where
// the lines go.
//
// Commands that wait (wait, frames, scene) hold back the lines after them;
// the owner calls Update between frames and runs frames while Busy().
#include <deque>
#include <functional>
#include <string>

namespace engine {

class Console {
 public:
  using Writer = std::function<void(const std::string& line)>;

  /// `print` takes what commands print, `error` their error lines.
  Console(Writer print, Writer error);

  /// Queues one command line. Blank lines and lines starting with '#' are
  /// skipped. `source` (such as "tour.txt:12") is named in its error lines.
  void Submit(std::string line, std::string source = "");

  /// Sees every line as it is queued, with its source (a game's recorder).
  using SubmitObserver = std::function<void(const std::string& line, const std::string& source)>;
  void ObserveSubmissions(SubmitObserver observer) { observer_ = std::move(observer); }

  /// Runs queued lines, in order, until one waits for frames or none is left.
  void Update();

  /// Lines are queued or a command is waiting.
  bool Busy() const { return waiting() || !queue_.empty(); }
  bool waiting() const { return static_cast<bool>(waitDone_); }
  /// `quit` was run; the owner ends the run. Lines after it are dropped.
  bool quitRequested() const { return quit_; }
  /// Commands that could not run and expectations that failed so far.
  int failureCount() const { return failures_; }

  // --- For commands ---

  void Print(const std::string& text);
  /// Reports a command that could not run: one error line, and the run fails.
  void Fail(const std::string& message);
  /// Reports a failed expectation ("expect failed: ..."); the run fails.
  void ExpectFailed(const std::string& message);
  /// A warning line on the error output ("warning: ..."); the run goes on and does not fail.
  void Warn(const std::string& message);
  /// Holds back the following lines until `done` is true (checked in each
  /// Update), then runs `then`.
  void WaitUntil(std::function<bool()> done, std::function<void()> then = {});
  void RequestQuit() { quit_ = true; }

 private:
  struct Line {
    std::string text;
    std::string source;
  };
  void Execute(const Line& line);
  std::string Where() const;

  Writer print_;
  Writer error_;
  SubmitObserver observer_;
  std::deque<Line> queue_;
  Line current_;
  std::function<bool()> waitDone_;
  std::function<void()> waitThen_;
  int failures_ = 0;
  bool quit_ = false;
};

}  // namespace engine
