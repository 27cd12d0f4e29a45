/*
 * Queues command lines and runs them one at a time from Update, which splits a line into words,
 * looks up the first and hands the rest to that command's handler. The handler answers through the
 * same object: it prints, fails, requests quitting or sets a wait, and a wait makes Update return
 * until its condition holds.
 */
#include "engine/console/Console.h"

#include <vector>

#include "engine/console/CommandLine.h"
#include "engine/console/ConsoleCommands.h"

namespace engine {

Console::Console(Writer print, Writer error) : print_(std::move(print)), error_(std::move(error)) {}

void Console::Submit(std::string line, std::string source) {
  size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || line[first] == '#') return;
  if (observer_) observer_(line, source);
  queue_.push_back({std::move(line), std::move(source)});
}

void Console::Update() {
  while (!quit_) {
    if (waitDone_) {
      if (!waitDone_()) return;
      waitDone_ = nullptr;
      // Both callbacks are cleared before `then` runs, so a new WaitUntil made inside it is not
      // wiped.
      auto then = std::move(waitThen_);
      waitThen_ = nullptr;
      if (then) then();
      continue;  // `then` may wait again
    }
    if (queue_.empty()) return;
    // Kept as a member until the next line runs, so errors reported from a later `then` still name
    // their source.
    current_ = std::move(queue_.front());
    queue_.pop_front();
    Execute(current_);
  }
  // Reached only after a quit request; dropping the wait as well lets Busy() turn false.
  queue_.clear();
  waitDone_ = nullptr;
  waitThen_ = nullptr;
}

void Console::Execute(const Line& line) {
  std::vector<Token> words;
  std::string error;
  if (!SplitCommandLine(line.text, words, error)) return Fail(error);
  if (words.empty()) return;
  const ConsoleCommands::Command* command = ConsoleCommands::Find(words.front().text);
  if (!command) return Fail("unknown command '" + words.front().text + "' (help lists the commands)");
  words.erase(words.begin());
  command->run(*this, words);
}

void Console::Print(const std::string& text) {
  if (print_) print_(text);
}

std::string Console::Where() const { return current_.source.empty() ? "" : current_.source + ": "; }

void Console::Fail(const std::string& message) {
  ++failures_;
  if (error_) error_("error: " + Where() + message);
}

void Console::Warn(const std::string& message) {
  if (error_) error_("warning: " + Where() + message);
}

void Console::ExpectFailed(const std::string& message) {
  ++failures_;
  if (error_) error_("expect failed: " + Where() + message);
}

void Console::WaitUntil(std::function<bool()> done, std::function<void()> then) {
  waitDone_ = std::move(done);
  waitThen_ = std::move(then);
}

}  // namespace engine
