/*
 * Finds and creates the per-user data and config folders, and reads, replaces, moves and sets
 * aside files in ways that survive a crash or an unexpected kind of file. Folder lookups take an
 * override first, then the XDG variable, then a place under the home folder, and share one
 * mutex-guarded state that remembers which folders were dealt with. Writes go to a temporary file
 * that is flushed and then renamed over the target. Reads check the kind and size of the file
 * before and after opening it. Copies set aside get rising numbers, and the lowest are pruned
 * after each new one.
 */
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The mutex guards the other three fields. An empty override means that none is set.
struct PathState {
  std::mutex mutex;
  std::string dataOverride;
  std::string configOverride;
  std::set<std::string> ensured;  // folders already created or reported
};

PathState& ThePathState() {
  static PathState state;
  return state;
}

std::string HomeDir() {
  // An empty HOME counts as unset; the password entry comes next, then the current folder.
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
  // again, and one deleted later in the run is not recreated. The caller gets the path in every
  // case. Holding the lock throughout makes a second thread wait until the folder has been tried.
  if (!state.ensured.insert(dir).second) return dir;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir)) {
    Log::Error("cannot create the ", what, " folder ", dir, ": ",
               error ? error.message() : "not a folder");
  }
  return dir;
}

// Returns a copy, since a setter may replace the string once the lock is gone. The lock must also
// be released before Ensure takes the same non-recursive mutex.
std::string Override(const std::string PathState::*field) {
  PathState& state = ThePathState();
  std::lock_guard lock(state.mutex);
  return state.*field;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part: if 4 of 10 bytes went out, the next round offers the remaining 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; failure here is harmless, so ignored.
void SyncFolder(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Both callers have already ruled out a regular file.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::optional<std::string> ReadAtMost(int fd, size_t maxBytes, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  auto tooLarge = [&] { return refuse("larger than the " + std::to_string(maxBytes) + " bytes such a file can be"); };
  struct stat info {};
  if (fstat(fd, &info) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(KindOf(info.st_mode) + ", not a file");  // swapped since the look
  // Refuses early by the reported size, before anything is read; the loop below still counts, as
  // the size can change.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(std::strerror(errno));
    }
    // Checked before appending, so the result never exceeds maxBytes; a file of exactly maxBytes
    // passes.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();  // grew while read
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// The numbers N of the kept copies `<name>.corrupt.N` in the file's folder.
std::vector<long> AsideNumbers(const std::filesystem::path& file) {
  std::string prefix = file.filename().string() + ".corrupt.";
  std::vector<long> numbers;
  std::error_code error;
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    // At most nine digits are accepted, which keeps stol within range even for a 32-bit long.
    if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stol(digits));
  }
  // Directory order is unspecified; the callers need the highest number last and the lowest first.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string NextAsideName(const std::string& path) {
  std::vector<long> numbers = AsideNumbers(path);
  // One past the highest, not the first gap, so that numbers follow age: with 2, 3 and 5 present
  // the next is 6.
  return path + ".corrupt." + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
}

void DropOldAsideCopies(const std::string& path) {
  std::vector<long> numbers = AsideNumbers(path);
  std::error_code error;
  // Adding on the left avoids unsigned wrap-around when there are fewer copies than the limit.
  // With a limit of 3 and five copies, indices 0 and 1 go, the two lowest numbers.
  for (size_t i = 0; i + Paths::kKeptAside < numbers.size(); ++i)
    std::filesystem::remove_all(path + ".corrupt." + std::to_string(numbers[i]), error);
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

bool Paths::WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".tmp.XXXXXX";
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with the terminator
  // The temporary lies beside the target, so the later rename stays within one file system and
  // replaces the file in a single step.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    Log::Error("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  // Keep the permissions of the file being replaced; new files get the usual ones.
  struct stat old {};
  // mkstemp creates the file readable by its owner only, hence the explicit mode; the mask strips
  // the file type bits.
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  // Flushed before the rename, so that after a crash the final name does not point at contents
  // that never reached the disk.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved now because close may overwrite errno; a close error is reported only if nothing failed
  // earlier.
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

// Must not run while a write to the same path is under way, as it would delete that write's
// temporary and make its rename fail.
void Paths::RemoveLeftoverTemporaries(const std::string& path) {
  // The names WriteFileAtomically gives its copies: the path, ".tmp." and six characters.
  std::filesystem::path file(path);
  std::string prefix = file.filename().string() + ".tmp.";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(error))
      std::filesystem::remove(entry.path(), error);
  }
}

// An existing file at the destination is replaced. rename cannot cross file systems, so such a
// move fails and leaves the source in place.
bool Paths::MoveFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) {
    Log::Error("cannot move ", from, " to ", to, ": ", std::strerror(errno));
    return false;
  }
  SyncFolder(to);
  return true;
}

std::optional<std::string> Paths::ReadFile(const std::string& path, size_t maxBytes, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Looked at before opening: opening a FIFO would wait for a writer, and a
  // device has no end to read to.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(KindOf(info.st_mode) + ", not a file");
  // If the path became a FIFO after the check, O_NONBLOCK keeps open from waiting, and ReadAtMost
  // then refuses it by its descriptor. O_NOCTTY keeps a terminal from becoming the controlling
  // one.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return refuse(std::strerror(errno));
  std::optional<std::string> bytes = ReadAtMost(fd, maxBytes, why);
  close(fd);
  return bytes;
}

std::optional<std::string> Paths::SetAside(const std::string& path, std::string* why) {
  std::string aside = NextAsideName(path);
  if (rename(path.c_str(), aside.c_str()) != 0) {
    if (why) *why = std::strerror(errno);
    return std::nullopt;
  }
  SyncFolder(aside);
  // Pruned only after the rename succeeded, so a failed attempt costs no older copy and the new
  // one counts towards the limit.
  DropOldAsideCopies(path);
  return aside;
}

std::optional<std::string> Paths::CopyAside(const std::string& path, std::string* why) {
  std::string aside = NextAsideName(path);
  std::error_code error;
  // Without an overwrite option copy_file refuses an existing target, so an earlier copy is not
  // overwritten. The original stays in place, unlike in SetAside.
  if (!std::filesystem::copy_file(path, aside, error)) {
    if (why) *why = error ? error.message() : "not copied";
    return std::nullopt;
  }
  DropOldAsideCopies(path);
  return aside;
}

}  // namespace engine
