#pragma once
// The console as a player types into it in the window: an input line with
// history (up and down), completion (Tab), and the output kept and scrolled
// (Page Up and Page Down). Lines go to the same Console that --exec and
// --script drive; the owner feeds it typed text and editing keys while it is
// open, and draws what it shows.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Console;

class ConsoleSession {
 public:
  enum class EditKey { Backspace, Submit, HistoryUp, HistoryDown, Complete, PageUp, PageDown, Close };
  static constexpr size_t kKeptLines = 500;
  static constexpr size_t kKeptHistory = 100;
  /// The source the lines typed here are queued under.
  static constexpr const char* kSource = "console";

  explicit ConsoleSession(Console& console) : console_(console) {}

  bool open() const { return open_; }
  void Toggle() { open_ = !open_; }
  void Close() { open_ = false; }

  /// Text typed while open (UTF-8). The toggle key's character is left out.
  void Type(std::string_view text);
  void Press(EditKey key);
  /// A line commands printed or an error line: kept for the view.
  void AddOutput(std::string_view line);

  const std::string& inputLine() const { return input_; }
  /// The `rows` output lines the view shows, oldest first: the newest unless scrolled up.
  std::vector<std::string> VisibleLines(size_t rows) const;
  size_t scrolledBack() const { return scroll_; }

 private:
  void Submit();
  void Complete();
  void StepHistory(int direction);
  void Scroll(long lines);

  Console& console_;
  bool open_ = false;
  std::string input_;
  std::deque<std::string> output_;
  std::deque<std::string> history_;
  size_t historyIndex_ = 0;  // history_.size(): the line being typed
  size_t scroll_ = 0;        // lines back from the newest
};

}  // namespace engine
