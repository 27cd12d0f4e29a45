#include "engine/platform/DesktopOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct OpenerState {
  bool headless = false;
  DesktopOpener::Hook hook;
};

OpenerState& TheOpenerState() {
  static OpenerState state;
  return state;
}

// In the forked child only async-signal-safe calls: report errno and leave.
[[noreturn]] void FailInChild(int reportFd) {
  int error = errno;
  ssize_t ignored = write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Forks twice so the handler is adopted by init and never becomes our zombie.
// The close-on-exec pipe carries errno back when exec fails; a clean end of
// file means the handler is running.
int SpawnDetached(char* const argv[]) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid_t child = fork();
  if (child < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (child == 0) {
    close(report[0]);
    pid_t grandchild = fork();
    if (grandchild < 0) FailInChild(report[1]);
    if (grandchild > 0) _exit(0);
    setsid();
    // The handler must not inherit our files (log, saves); failure is harmless.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execvp(argv[0], argv);
    FailInChild(report[1]);
  }
  close(report[1]);
  int error = 0;
  ssize_t n;
  do {
    n = read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

void DesktopOpener::SetHeadless(bool headless) { TheOpenerState().headless = headless; }

bool DesktopOpener::IsHeadless() { return TheOpenerState().headless; }

bool DesktopOpener::Open(const std::string& target) {
  if (TheOpenerState().headless) {  // a caller that forgot to check must still not start a program
    Log::Info("headless: not starting xdg-open for ", target);
    return true;
  }
  if (TheOpenerState().hook) return TheOpenerState().hook(target);
  // Built before forking: the child must not allocate.
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  int error = SpawnDetached(argv);
  if (error != 0) {
    Log::Error("cannot start xdg-open for ", target, ": ", std::strerror(error));
    return false;
  }
  return true;
}

void DesktopOpener::SetHook(Hook hook) { TheOpenerState().hook = std::move(hook); }

}  // namespace engine
