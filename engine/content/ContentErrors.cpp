/*
 * Collects problem lines up to a limit while counting them all, so the count stays exact when the
 * text is cut short. With 103 problems, 100 lines are kept and both Text and LogAll end with "...
 * and 3 more".
 */
#include "engine/content/ContentErrors.h"

#include "engine/core/Log.h"

namespace engine {

void ContentErrors::Add(std::string_view file, std::string_view object, std::string_view component,
                        std::string_view field, std::string_view message) {
  std::string line(file);
  auto part = [&line](std::string_view prefix, std::string_view text) {
    // An empty part drops its prefix too: file "content/build.json", field "scenes" and a message
    // give "content/build.json: field scenes: message".
    if (text.empty()) return;
    if (!line.empty()) line += ": ";
    line += prefix;
    line += text;
  };
  part("", object);
  part("component ", component);
  part("field ", field);
  part("", message);
  Add(std::move(line));
}

void ContentErrors::Add(std::string line) {
  // Counted even when the line is dropped, because loaders compare counts to see whether a build
  // added problems.
  ++count_;
  if (static_cast<int>(lines_.size()) < kMaxLines) lines_.push_back(std::move(line));
}

std::string ContentErrors::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  int more = count_ - static_cast<int>(lines_.size());
  if (more > 0) text += "\n... and " + std::to_string(more) + " more";
  return text;
}

void ContentErrors::LogAll() const {
  for (const auto& line : lines_) Log::Error(line);
  int more = count_ - static_cast<int>(lines_.size());
  if (more > 0) Log::Error("... and ", more, " more content errors");
}

}  // namespace engine
