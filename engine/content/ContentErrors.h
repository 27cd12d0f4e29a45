#pragma once
// The problems found while loading content files, one full line each, so that
// a bad file reports everything wrong with it at once:
//   content/scenes/town.json: /Town/Door: component Door: field openAngle: expected a number, got text
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentErrors {
 public:
  /// Lines past this many are counted, not kept.
  static constexpr int kMaxLines = 100;

  /// Adds "file: object: component C: field F: message", leaving out empty parts.
  void Add(std::string_view file, std::string_view object, std::string_view component, std::string_view field,
           std::string_view message);
  void Add(std::string line);

  bool empty() const { return count_ == 0; }
  int count() const { return count_; }
  const std::vector<std::string>& lines() const { return lines_; }
  /// Every kept line, then "... and N more", joined by newlines.
  std::string Text() const;
  /// Writes every kept line (and the count of the others) to the log as errors.
  void LogAll() const;

  /// Files whose errors are already listed (a broken template used twice is told once).
  bool Reported(const std::string& file) const { return reported_.count(file) > 0; }
  void MarkReported(const std::string& file) { reported_.insert(file); }

 private:
  std::vector<std::string> lines_;
  std::set<std::string> reported_;
  int count_ = 0;
};

}  // namespace engine
