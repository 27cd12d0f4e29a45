/*
 * Finds the data and config folders and does whole-file reads, replacements and moves on POSIX
 * calls. A folder comes from its override if one is set, else from the XDG variable or the home
 * folder, and is created the first time it is asked for. The overrides and the set of folders
 * already handled share one mutex. Writes go to a temporary file beside the target, which is
 * synced and then renamed over it, and the folder is synced last.
 */
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct PathState {
  std::mutex mutex;
  std::string dataOverride;
  std::string configOverride;
  std::set<std::string> ensured;  // folders already created or reported
};

// Built on first use, so it is ready even when other static objects ask for a path during
// start-up.
PathState& ThePathState() {
  static PathState state;
  return state;
}

// An unset or empty HOME falls back to the user's passwd entry, and failing that to the current
// folder.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

// The XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), else the fallback under the home folder.
std::string XdgBase(const char* variable, const char* homeRelative) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeDir() + "/" + homeRelative;
}

// Creates the folder once per distinct path; a failure is logged once.
std::string Ensure(const std::string& dir, const char* what) {
  PathState& state = ThePathState();
  std::lock_guard lock(state.mutex);
  // The path is recorded before the attempt, so a failed folder is neither retried nor logged
  // again. The caller gets the path in either case and meets the failure when it uses it.
  if (!state.ensured.insert(dir).second) return dir;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir)) {
    Log::Error("cannot create the ", what, " folder ", dir, ": ",
               error ? error.message() : "not a folder");
  }
  return dir;
}

// Returns a copy and releases the mutex on return. DataDir and ConfigDir depend on that, since
// Ensure locks the same non-recursive mutex next.
std::string Override(const std::string PathState::*field) {
  PathState& state = ThePathState();
  std::lock_guard lock(state.mutex);
  return state.*field;
}

// write may take fewer bytes than asked, so the view shrinks by what was written: 10000 bytes with
// 4096 taken leave 5904 for the next round. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; failure here is harmless, so ignored.
void SyncFolder(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path, so the current folder is synced instead.
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void Paths::SetDataDir(const std::string& dir) {
  std::lock_guard lock(ThePathState().mutex);
  ThePathState().dataOverride = dir;
}

void Paths::SetConfigDir(const std::string& dir) {
  std::lock_guard lock(ThePathState().mutex);
  ThePathState().configOverride = dir;
}

std::string Paths::DataDir() {
  std::string dir = Override(&PathState::dataOverride);
  if (dir.empty()) dir = XdgBase("XDG_DATA_HOME", ".local/share") + "/sandtown";
  return Ensure(dir, "data");
}

std::string Paths::ConfigDir() {
  std::string dir = Override(&PathState::configOverride);
  if (dir.empty()) dir = XdgBase("XDG_CONFIG_HOME", ".config") + "/sandtown";
  return Ensure(dir, "config");
}

// The temporary file lies in the target's own folder because rename cannot cross file systems.
// Until the rename the old file stays untouched, so any earlier failure just drops the copy.
bool Paths::WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".tmp.XXXXXX";
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with the terminator
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    Log::Error("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  // Keep the permissions of the file being replaced; new files get the usual ones.
  struct stat old {};
  // mkstemp creates files that only the owner can access, so the mode has to be set explicitly.
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // a file whose content was never stored.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once, because the close and unlink below may change errno before it is logged.
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temp.data(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.data());
    Log::Error("cannot write ", path, ": ", std::strerror(error));
    return false;
  }
  SyncFolder(path);
  return true;
}

void Paths::RemoveLeftoverTemporaries(const std::string& path) {
  // The names WriteFileAtomically gives its copies: the path, ".tmp." and six characters.
  std::filesystem::path file(path);
  std::string prefix = file.filename().string() + ".tmp.";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    // Requires exactly six characters after the prefix, so "prefs.json.tmp.a1B2c3" goes while
    // "prefs.json.tmp.backup" stays.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(error))
      std::filesystem::remove(entry.path(), error);
  }
}

bool Paths::MoveFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) {
    Log::Error("cannot move ", from, " to ", to, ": ", std::strerror(errno));
    return false;
  }
  SyncFolder(to);
  return true;
}

// An empty file gives an empty string, which callers can tell from the nullopt of a failed read.
std::optional<std::string> Paths::ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    // Opening a folder read-only succeeds, so that mistake shows up here, at the first read.
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;  // a folder, a device error...
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

}  // namespace engine
