/*
 * Reads and writes whole files as raw bytes, and splices the district list into build.json as
 * text. WriteSubScenes finds the old list, swaps in the one from SubScenesText and hands the
 * result to WriteFile, which compares it with the file on disk before touching it. Because the
 * JSON is never parsed and written anew, everything outside the list keeps its bytes.
 */
#include "apps/towngen/Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/towngen/JsonText.h"

namespace towngen {
namespace {

/// Index just past the array that starts at `open` ('['), skipping strings.
size_t ArrayEnd(const std::string& text, size_t open) {
  int depth = 0;
  bool inString = false;
  for (size_t k = open; k < text.size(); ++k) {
    char c = text[k];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++k;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && --depth == 0) {
      // In ["a]", [1]] the bracket inside the string is ignored and the inner array only brings
      // depth from 2 to 1, so the result is 11, just past the last bracket.
      return k + 1;
    }
  }
  return std::string::npos;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  // An empty file yields an empty string, not nullopt, so callers can tell it from one that would
  // not open.
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const std::string& folder, const std::string& relative, const std::string& text) {
  std::filesystem::path path = std::filesystem::path(folder) / relative;
  // A missing file reads as nullopt, which equals no string, so it gets written even when text is
  // empty.
  if (ReadFile(path) == text) return true;
  std::error_code error;
  // The error is not looked at here: without the folder the stream fails to open, and the check
  // below reports that.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::fprintf(stderr, "towngen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

std::string SubScenesText(const std::vector<District>& districts) {
  std::string text = "[";
  for (size_t k = 0; k < districts.size(); ++k) {
    Json entry{{"name", districts[k].sceneName}, {"file", districts[k].file}};
    text += (k ? ",\n    " : "\n    ") + WriteJson(entry);
    text.pop_back();  // the newline WriteJson ends with
  }
  // With no districts this gives an opening and a closing bracket on separate lines, which is
  // still a valid empty list.
  return text + "\n  ]";
}

bool WriteSubScenes(const std::string& folder, const std::vector<District>& districts) {
  std::filesystem::path path = std::filesystem::path(folder) / "build.json";
  std::string list = SubScenesText(districts);
  std::optional<std::string> read = ReadFile(path);
  if (!read) return WriteFile(folder, "build.json", "{\n  \"subScenes\": " + list + "\n}\n");
  const std::string& text = *read;
  size_t key = text.find("\"subScenes\"");
  // A failed search passes npos down the chain, so the single test below covers a missing key, a
  // missing bracket and a list that never closes.
  size_t open = key == std::string::npos ? key : text.find('[', key);
  size_t end = open == std::string::npos ? open : ArrayEnd(text, open);
  if (end == std::string::npos) {
    std::fprintf(stderr, "towngen: %s has no \"subScenes\" list to fill\n", path.string().c_str());
    return false;
  }
  return WriteFile(folder, "build.json", text.substr(0, open) + list + text.substr(end));
}

}  // namespace towngen
