#pragma once
// The diagnostic log: plain lines for developers, to standard error and to a
// file in the data folder. Tests capture lines with LogCapture.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  template <class... Parts>
  static void Info(const Parts&... parts) { Write(LogLevel::Info, Join(parts...)); }
  template <class... Parts>
  static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Join(parts...)); }
  template <class... Parts>
  static void Error(const Parts&... parts) { Write(LogLevel::Error, Join(parts...)); }

  static void Write(LogLevel level, std::string_view line);

  /// Also appends every line to this file (empty path: no file).
  static void SetFile(const std::string& path);
  /// Standard error on or off (tests keep it quiet).
  static void SetStderr(bool on);
  static int ErrorCount();

  template <class... Parts>
  static std::string Join(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
  }
};

/// Collects the lines logged while it lives (innermost capture only).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<std::string> lines_;
  LogCapture* outer_;
};

}  // namespace engine
