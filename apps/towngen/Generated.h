#pragma once
// The set of files one run of the generator makes, written all at once.
//
// Every run also writes a manifest of what it wrote (a hash a file), so that
// an update (the build's run) can tell a file the generator wrote from one
// changed by hand since: it rewrites the first and leaves the second alone
// with a warning, for the town test to report.
#include <string>
#include <vector>

namespace towngen {

/// Where a generated file goes: the content folder or the docs folder.
enum class Root { Content, Docs };

class Generated {
 public:
  void Add(Root root, std::string relative, std::string bytes);

  /// Writes every file and the manifest. With `update`, files changed by hand
  /// since the last generation are kept. False, with a message, when a file
  /// cannot be written.
  bool Write(const std::string& contentDir, const std::string& docsDir, bool update) const;

  /// The manifest's path inside the content folder.
  static constexpr const char* kManifest = "scenes/town/manifest.json";

 private:
  struct File {
    Root root;
    std::string relative, bytes;
  };
  std::vector<File> files_;
};

}  // namespace towngen
