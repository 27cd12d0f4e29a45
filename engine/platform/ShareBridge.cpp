/*
 * Copies a picture into the shared folder under a free name, then hands the copy to the desktop
 * unless the run is headless. Failures up to the copy are logged and return nothing; once the copy
 * exists its path is returned, whatever becomes of the opening.
 */
#include "engine/platform/ShareBridge.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DesktopOpener.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// picture.jpg, then picture-1.jpg, picture-2.jpg, ...
fs::path Candidate(const fs::path& dir, const fs::path& source, int number) {
  // Number 2 turns cat.jpg into cat-2.jpg; only the last extension is split off, so a.tar.gz
  // becomes a.tar-2.gz.
  if (number == 0) return dir / source.filename();
  return dir / (source.stem().string() + "-" + std::to_string(number) + source.extension().string());
}

// copy_file refuses to overwrite, so a name taken meanwhile just moves us on.
std::optional<fs::path> CopyUnique(const fs::path& source, const fs::path& dir, std::error_code& error) {
  // Ends at the first free name or at an error other than file_exists, which stays in `error` for
  // the caller's log line.
  for (int number = 0;; ++number) {
    fs::path target = Candidate(dir, source, number);
    error.clear();
    if (fs::copy_file(source, target, fs::copy_options::none, error)) return target;
    if (error != std::errc::file_exists) return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ShareBridge::ShareImage(const std::string& picturePath) {
  std::error_code error;
  fs::path source(picturePath);
  if (!fs::is_regular_file(source, error)) {
    Log::Error("share (desktop stand-in): no picture at ", picturePath);
    return std::nullopt;
  }
  fs::path dir = SharedDir();
  // The result is not tested here: without the folder the copy fails, and that error is logged.
  fs::create_directories(dir, error);
  std::optional<fs::path> copy = CopyUnique(source, dir, error);
  if (!copy) {
    Log::Error("share (desktop stand-in): cannot copy ", picturePath, " into ", dir.string(), ": ",
               error.message());
    return std::nullopt;
  }
  if (DesktopOpener::IsHeadless()) {
    Log::Info("share (desktop stand-in): copied ", picturePath, " to ", copy->string(), " (headless: not opened)");
  } else {
    Log::Info("share (desktop stand-in): copied ", picturePath, " to ", copy->string(), "; opening it");
    // A relative path such as -data/shared/a.jpg would start with a dash; the absolute one starts
    // at the root.
    DesktopOpener::Open(fs::absolute(*copy, error).string());  // never read as an option
  }
  return copy->string();
}

std::string ShareBridge::SharedDir() { return Paths::DataDir() + "/shared"; }

}  // namespace engine
