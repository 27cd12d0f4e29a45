/*
 * Writes each event to the log and then to a file opened and closed for that event, so no handle
 * or buffer is kept between calls. A failed write is logged and not reported to the caller.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// UTC, ISO 8601 with milliseconds: 2024-05-01T12:30:00.250Z.
std::string Now() {
  auto now = std::chrono::system_clock::now();
  // Taken from the epoch count separately, because std::tm holds whole seconds only.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
  return full;
}

// One write on an O_APPEND file, so lines from two writers never interleave.
bool AppendLine(const std::string& path, const std::string& line) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ssize_t written;
  // A signal can interrupt the call before anything is written, so repeating it duplicates
  // nothing.
  do {
    written = write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  // close may overwrite errno, which the caller turns into its error message.
  int error = errno;
  close(fd);
  errno = error;
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace

void Analytics::Event(const std::string& name) { Event(name, {}); }

void Analytics::Event(const std::string& name, const Params& params) {
  nlohmann::json record = {{"time", Now()}, {"event", name}, {"params", params}};
  // Without the replace handler, a name or parameter with invalid UTF-8 would throw here. Indent
  // -1 keeps the record on one line, and newlines inside strings are escaped.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Log::Info("analytics (desktop stand-in): ", line);
  std::string path = FilePath();
  if (!AppendLine(path, line + '\n')) Log::Error("cannot append to ", path, ": ", std::strerror(errno));
}

std::string Analytics::FilePath() { return Paths::DataDir() + "/analytics.jsonl"; }

}  // namespace engine
