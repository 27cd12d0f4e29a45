/*
 * Gathers a running game as lines of text and gets them to disk, either steadily into a named file
 * or in one go on request or at a crash. HeaderFor describes the starting state; the constructor
 * puts that header first in kept_, and later lines are appended through Add. With a file open,
 * Flush moves kept_ into it at each digest; without one, kept_ grows until its limit and is the
 * whole recording. A signal handler reaches the current recorder through file-level variables,
 * which the constructor fills before it installs the handler, because the handler itself must not
 * allocate.
 */
#include "apps/sandtown/Recorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>
#include <filesystem>
#include <fstream>

#include "apps/sandtown/Digests.h"
#include "apps/sandtown/Options.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"

namespace sandtown {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr uintmax_t kMostEmbeddedBytes = 1 << 20;
constexpr const char* kSaveExtension = ".qavro";

}  // namespace

// Every content file, by its path, in the order of the paths.
std::string Recorder::ContentDigest() {
  // Directory iteration has no set order, so the paths are sorted before hashing. They are hashed
  // relative to the content root, which lets the same content in another folder give the same
  // digest.
  std::vector<fs::path> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(engine::ContentRoot::Path(), error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  engine::Fnv1a hash;
  for (const fs::path& file : files) {
    hash.AddText(fs::relative(file, engine::ContentRoot::Path(), error).string());
    // Marks where the path ends, so that characters moved between a file's name and the start of
    // its bytes still change the digest.
    hash.Add('\0');
    std::ifstream in(file, std::ios::binary);
    char buffer[1 << 15];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) hash.Bytes(buffer, static_cast<size_t>(in.gcount()));
  }
  return recording::Hex64(hash.value());
}

// The program and the library of its modules, by size and time of change.
std::string Recorder::BuildIdentity() {
  std::string identity = SANDTOWN_VERSION;
  std::vector<std::string> parts = {"/proc/self/exe"};
  Dl_info info{};
  // dladdr names the loaded object that holds ContentRoot::Path, which finds the library without
  // knowing its file name.
  if (dladdr(reinterpret_cast<const void*>(&engine::ContentRoot::Path), &info) && info.dli_fname)
    parts.push_back(info.dli_fname);
  engine::Fnv1a hash;
  for (const std::string& part : parts) {
    struct stat st {};
    // A part that cannot be examined adds nothing to the hash, and the identity is still made from
    // the rest.
    if (stat(part.c_str(), &st) != 0) continue;
    const int64_t figures[] = {static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                               static_cast<int64_t>(st.st_mtim.tv_nsec)};
    hash.AddAll(figures);
  }
  return identity + ' ' + recording::Hex64(hash.value());
}

namespace {

// Copies a folder's regular files, without its subfolders, into the header under `label`. Files
// above kMostEmbeddedBytes (1 MiB) and files that fail while being read are left out; with
// savesOnly, so is everything but the save extension.
void Embed(const std::string& folder, const std::string& label, bool savesOnly, RecordingHeader& header) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || entry.file_size(error) > kMostEmbeddedBytes) continue;
    const std::string name = entry.path().filename().string();
    if (savesOnly && entry.path().extension() != kSaveExtension) continue;
    if (name.find(".tmp.") != std::string::npos) continue;  // a write under way
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) continue;
    header.files.push_back({label, name, std::move(bytes)});
  }
  // Sorts the files of earlier calls too, by folder and then name, so the header text does not
  // depend on the order the file system lists them in.
  std::sort(header.files.begin(), header.files.end(),
            [](const EmbeddedFile& a, const EmbeddedFile& b) { return a.folder + a.name < b.folder + b.name; });
}

}  // namespace

std::string Recorder::Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

namespace {

// What the crash handler writes with: set before any signal can come.
Recorder* theCrashRecorder = nullptr;
int64_t theCrashFrame = 0;
int theCrashSignal = 0;
char theCrashPath[4096] = {};
// theEarlierActions below uses the same indexes: entry i is what handled kFatalSignals[i] before.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction theEarlierActions[std::size(kFatalSignals)];

// Writes the recording, then hands the signal to whoever caught it before
// (the sanitizers' report) or, failing that, to the system.
void OnFatalSignal(int signal) {
  theCrashSignal = signal;
  // Taking the pointer out first means a second fatal signal, raised while the recording is being
  // written, does not start the writing again.
  if (Recorder* recorder = std::exchange(theCrashRecorder, nullptr)) recorder->WriteOnCrash();
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal) sigaction(signal, &theEarlierActions[i], nullptr);
  // The signal is blocked while its own handler runs, so this one is delivered once the handler
  // returns, and then meets the action restored above.
  std::raise(signal);
}

void CatchFatalSignals() {
  static bool caught = false;
  // Installing twice would store OnFatalSignal as its own earlier action, and the raised signal
  // would come back here instead of reaching the system.
  if (std::exchange(caught, true)) return;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &theEarlierActions[i]);
  }
}

// write may take part of the data, so the loop goes on from where it stopped. An interrupted call
// is tried again; another failure ends the writing.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Without the heap: a crash may have left it in any state.
void WriteNumber(int fd, int64_t value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  // Negating as unsigned also works for the smallest int64_t, whose magnitude,
  // 9223372036854775808, does not fit the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Runs at least once, so 0 is written as "0". Digits come out last first: -12 gives '2', '1',
  // '-', which the reversal turns into "-12".
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) digits[n++] = '-';
  std::reverse(digits, digits + n);
  WriteAll(fd, digits, static_cast<size_t>(n));
}

}  // namespace

RecordingHeader Recorder::HeaderFor(const Options& options) {
  RecordingHeader header;
  header.build = BuildIdentity();
  header.content = ContentDigest();
  header.seed = options.seed;
  header.scene = options.scene;
  header.width = options.width;
  header.height = options.height;
  Embed(engine::Paths::ConfigDir(), "config", false, header);
  Embed(engine::Paths::DataDir(), "data", true, header);
  return header;
}

// Without `file`, or when it cannot be opened, fd_ stays -1 and the header remains at the front of
// kept_.
Recorder::Recorder(const RecordingHeader& header, const std::string& file)
    : kept_(recording::HeaderText(header)), file_(file), figures_(LoadDigestFigures()) {
  if (!file_.empty()) {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      Log::Error("cannot record into ", file_, ": ", std::strerror(errno));
      ok_ = false;
    }
    Flush();
  }
  // The path is built now because the handler cannot build strings, so its stamp is the time the
  // recorder was made, not that of the crash. It is empty with --record, where fd_ serves instead.
  const std::string crash = file_.empty() ? engine::Paths::DataDir() + "/recordings/crash-" + Stamp() + ".recording" : "";
  std::snprintf(theCrashPath, sizeof theCrashPath, "%s", crash.c_str());
  if (!crash.empty()) {
    std::error_code error;
    fs::create_directories(fs::path(crash).parent_path(), error);
  }
  theCrashRecorder = this;
  CatchFatalSignals();
}

// The handler's pointer is cleared first, so a crash during the rest of the destructor does not
// reach a half-destroyed recorder. A newer recorder that has taken the pointer over keeps it.
Recorder::~Recorder() {
  if (theCrashRecorder == this) theCrashRecorder = nullptr;
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

// The limit applies without an open file; with one, Flush keeps emptying kept_. Once full_ is set,
// shorter lines that would still fit are dropped too, since a recording with a gap could not be
// replayed.
void Recorder::Add(const std::string& line) {
  if (full_) return;
  if (fd_ < 0 && kept_.size() + line.size() > kMostKeptBytes) {
    full_ = true;
    Log::Warning("the game so far is too long to keep for F9 and crash recordings (",
                 kMostKeptBytes >> 20, " MiB); --record FILE records a game of any length");
    return;
  }
  kept_ += line;
}

void Recorder::Command(const std::string& text, const std::string& source) { Add(recording::CommandLine(source, text)); }
void Recorder::Event(const SDL_Event& event) { Add(recording::EventLine(event)); }
void Recorder::Screen(int width, int height) { Add(recording::ScreenLine(width, height)); }

// The digest follows the line of the frame it describes, and frames count from 1, so the first
// digest comes after frame 120. With a file, lines wait in kept_ until then; WriteOnCrash writes
// those still waiting.
void Recorder::Frame(float frameTime, const engine::World& world) {
  Add(recording::FrameLine(frameTime));
  theCrashFrame = ++frames_;
  if (frames_ % kDigestFrames != 0) return;
  Add(recording::DigestLine(DigestWorld(world, frames_, figures_)));
  if (fd_ >= 0) Flush();
}

void Recorder::Flush() {
  if (fd_ < 0) return;
  WriteAll(fd_, kept_.data(), kept_.size());
  kept_.clear();
}

bool Recorder::SaveCopy(const std::string& path) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  // Brings the file up to date before it is copied; without an open file it does nothing and kept_
  // is saved below.
  Flush();
  if (fd_ >= 0) {
    fs::copy_file(file_, path, fs::copy_options::overwrite_existing, error);
    if (error) Log::Error("cannot copy the recording to ", path, ": ", error.message());
    return !error;
  }
  if (full_) {
    Log::Error("no recording to save: the game ran past what is kept");
    return false;
  }
  if (!engine::Paths::WriteFileAtomically(path, kept_)) return false;
  Log::Info("recording of the game so far saved: ", path);
  return true;
}

// In the signal handler: no heap, no locks, only write(2).
void Recorder::WriteOnCrash() {
  // With --record the file already holds the flushed lines and kept_ is what comes after them;
  // otherwise kept_ is the whole game. A recorder that is full has no descriptor here and writes
  // nothing.
  int fd = fd_;
  if (fd < 0 && !full_ && theCrashPath[0]) {
    // recordings/ was made at the start, when the path was set
    fd = ::open(theCrashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (fd < 0) return;
  WriteAll(fd, kept_.data(), kept_.size());
  // The same line as recording::CrashLine makes, for example "X 11 4312", put together by hand
  // because that function builds a std::string. The two must change together.
  WriteAll(fd, "X ", 2);
  WriteNumber(fd, theCrashSignal);
  WriteAll(fd, " ", 1);
  WriteNumber(fd, theCrashFrame);
  WriteAll(fd, "\n", 1);
  static const char kSaid[] = "sandtown: crashed; the game so far is recorded in ";
  WriteAll(STDERR_FILENO, kSaid, sizeof kSaid - 1);
  const char* where = fd_ >= 0 ? file_.c_str() : theCrashPath;
  WriteAll(STDERR_FILENO, where, std::strlen(where));
  WriteAll(STDERR_FILENO, "\n", 1);
  // Closes the descriptor opened above; fd_ is left to the destructor.
  if (fd != fd_) ::close(fd);
}

}  // namespace sandtown
