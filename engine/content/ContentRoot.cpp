/*
 * Turns content paths into full file paths below a single process-wide folder. Until Set is
 * called, the folder is the one found on first use; Set swaps it and raises the generation
 * counter. Resolve works on the text alone and does not ask whether the file exists, so a missing
 * file shows up only when a caller opens it.
 */
#include "engine/content/ContentRoot.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

#ifndef SANDTOWN_INSTALLED_CONTENT
#define SANDTOWN_INSTALLED_CONTENT "share/sandtown/content"
#endif

// An installed game keeps its content beside the program (bin/../share/...),
// wherever the prefix was put; a program in a build folder reads the source
// tree's content.
std::string DefaultContentFolder() {
  namespace fs = std::filesystem;
  // The error code keeps a failed lookup, as on a system without /proc, from throwing; the source
  // tree's folder is then used.
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Two steps up leave the prefix: /opt/game/bin/town gives /opt/game, then by default
    // /opt/game/share/sandtown/content.
    fs::path installed = program.parent_path().parent_path() / SANDTOWN_INSTALLED_CONTENT;
    if (fs::is_regular_file(installed / "build.json", error)) return installed.string();
  }
  return SANDTOWN_SOURCE_DIR "/content";
}

struct RootState {
  std::string path = DefaultContentFolder();
  int generation = 0;
};

RootState& TheRootState() {
  static RootState state;
  return state;
}

}  // namespace

const std::string& ContentRoot::Path() { return TheRootState().path; }

void ContentRoot::Set(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  TheRootState().path = std::move(folder);
  ++TheRootState().generation;
}

int ContentRoot::Generation() { return TheRootState().generation; }

std::optional<std::string> ContentRoot::Resolve(std::string_view relative, std::string& error) {
  namespace fs = std::filesystem;
  if (relative.empty()) {
    error = "an empty content path";
    return std::nullopt;
  }
  fs::path given{std::string(relative)};
  if (given.is_absolute() || given.has_root_name()) {
    error = "content path " + std::string(relative) + " is absolute; content paths are relative to the content folder";
    return std::nullopt;
  }
  // Normalising first lets the leading part decide: scenes/../a.json becomes a.json and passes,
  // while scenes/../../a.json becomes ../a.json and is refused.
  fs::path normal = given.lexically_normal();
  if (normal.empty() || *normal.begin() == "..") {
    error = "content path " + std::string(relative) + " leaves the content folder";
    return std::nullopt;
  }
  return (fs::path(Path()) / normal).string();
}

std::optional<std::string> ContentRoot::Resolve(std::string_view relative) {
  std::string error;
  auto full = Resolve(relative, error);
  if (!full) Log::Error(error);
  return full;
}

std::string ContentRoot::DisplayName(std::string_view relative) {
  std::string folder = std::filesystem::path(Path()).filename().string();
  return (folder.empty() ? std::string() : folder + "/") + std::string(relative);
}

}  // namespace engine
