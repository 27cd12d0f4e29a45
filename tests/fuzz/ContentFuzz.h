#pragma once
// A content folder for the fuzz targets of scene and template files: the
// game's own content, seen through links, with the input as one more file, so
// that templates, clips and materials it names are the real ones.
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SharedWorld.h"

namespace fuzz {

inline void LinkGameContent() {
  static bool linked = [] {
    std::filesystem::path root = Scratch() / "content";
    std::filesystem::create_directories(root);
    for (const auto& entry : std::filesystem::directory_iterator(SANDTOWN_SOURCE_DIR "/content"))
      if (!std::filesystem::exists(root / entry.path().filename()))
        std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
    engine::ContentRoot::Set(root.string());
    return true;
  }();
  (void)linked;
}

}  // namespace fuzz
