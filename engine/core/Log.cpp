/*
 * Sends each log line to the innermost capture, standard error and the log file, as far as each is
 * set. All of them hang on one process-wide state, which also counts errors whether or not a line
 * is shown anywhere. Captures form a chain through outer_, so they must end in the reverse order
 * of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {

struct LogState {
  bool toStderr = true;
  std::unique_ptr<std::ofstream> file;
  LogCapture* capture = nullptr;
  int errors = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& state = State();
  if (level == LogLevel::Error) ++state.errors;
  std::string text = Prefix(level);
  text += line;
  if (state.capture) state.capture->lines_.push_back(text);
  if (state.toStderr) std::cerr << text << '\n';
  if (state.file && *state.file) {
    *state.file << text << '\n';
    // Flushed line by line, so the lines before a crash reach the file.
    state.file->flush();
  }
}

void Log::SetFile(const std::string& path) {
  LogState& state = State();
  // The old file is closed first, so when the new one cannot be opened there is no log file and
  // the error goes to the other outputs.
  state.file.reset();
  if (path.empty()) return;
  auto file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) {
    Error("cannot open the log file ", path);
    return;
  }
  state.file = std::move(file);
}

void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::ErrorCount() { return State().errors; }

LogCapture::LogCapture() : outer_(State().capture) { State().capture = this; }

LogCapture::~LogCapture() { State().capture = outer_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  // Counts lines, not occurrences; the text may also match the level prefix.
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
