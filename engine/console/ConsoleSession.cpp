/*
 * Turns typed text and editing keys into an input line and passes finished lines to the Console,
 * which queues them. Output and past input sit in two deques trimmed from the front. scroll_
 * counts back from the newest output line, while historyIndex_ counts up from the oldest history
 * entry, so each has to be adjusted when its deque changes.
 */
#include "engine/console/ConsoleSession.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/console/ConsoleCompletion.h"

namespace engine {
namespace {

constexpr long kPageLines = 10;

// Removes the last UTF-8 character (its lead byte and continuation bytes).
void PopCharacter(std::string& text) {
  while (!text.empty()) {
    // Continuation bytes have the form 10xxxxxx. For C3 A9, A9 is removed and the loop goes on; C3
    // is a lead byte, so the loop ends after removing it.
    const bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
    text.pop_back();
    if (!continuation) return;
  }
}

template <class T>
void KeepNewest(std::deque<T>& lines, size_t most) {
  while (lines.size() > most) lines.pop_front();
}

}  // namespace

void ConsoleSession::Type(std::string_view text) {
  // Drops control characters; the unsigned cast keeps UTF-8 bytes from 0x80 up, which a signed
  // char would make negative.
  for (char c : text)
    if (c != '`' && static_cast<unsigned char>(c) >= 0x20) input_ += c;
}

void ConsoleSession::Press(EditKey key) {
  switch (key) {
    case EditKey::Backspace: PopCharacter(input_); break;
    case EditKey::Submit: Submit(); break;
    case EditKey::HistoryUp: StepHistory(-1); break;
    case EditKey::HistoryDown: StepHistory(+1); break;
    case EditKey::Complete: Complete(); break;
    case EditKey::PageUp: Scroll(kPageLines); break;
    case EditKey::PageDown: Scroll(-kPageLines); break;
    case EditKey::Close: Close(); break;
  }
}

void ConsoleSession::AddOutput(std::string_view line) {
  output_.emplace_back(line);
  KeepNewest(output_, kKeptLines);
  if (scroll_ > 0) Scroll(1);  // a reader scrolled back keeps reading the same lines
}

std::vector<std::string> ConsoleSession::VisibleLines(size_t rows) const {
  // With 30 lines, scroll_ 5 and rows 10, end is 25 and begin 15, giving indexes 15 to 24.
  const size_t end = output_.size() - std::min(scroll_, output_.size());
  const size_t begin = end - std::min(rows, end);
  return {output_.begin() + static_cast<long>(begin), output_.begin() + static_cast<long>(end)};
}

void ConsoleSession::Submit() {
  const std::string line = input_;
  input_.clear();
  scroll_ = 0;
  AddOutput("> " + line);
  // A blank line is echoed but neither remembered nor queued.
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  if (history_.empty() || history_.back() != line) history_.push_back(line);
  KeepNewest(history_, kKeptHistory);
  // Set after trimming, so the next HistoryUp lands on the newest entry.
  historyIndex_ = history_.size();
  console_.Submit(line, kSource);
}

void ConsoleSession::Complete() {
  const Completion completion = CompleteLine(input_);
  input_ = completion.line;
  if (completion.candidates.size() < 2) return;
  std::string list;
  for (const std::string& candidate : completion.candidates) list += (list.empty() ? "" : "  ") + candidate;
  AddOutput(list);
}

void ConsoleSession::StepHistory(int direction) {
  if (history_.empty()) return;
  if (direction < 0 && historyIndex_ > 0) --historyIndex_;
  if (direction > 0 && historyIndex_ < history_.size()) ++historyIndex_;
  input_ = historyIndex_ < history_.size() ? history_[historyIndex_] : std::string();
}

void ConsoleSession::Scroll(long lines) {
  const long most = static_cast<long>(output_.size());
  // Worked out in signed longs, so paging down 10 from 5 gives -5 and clamps to 0.
  scroll_ = static_cast<size_t>(std::clamp(static_cast<long>(scroll_) + lines, 0L, most));
}

}  // namespace engine
