/*
 * Collects generated files in memory, then writes them in one pass and finishes with a manifest of
 * their hashes. An update compares each file on disk first with the new bytes, then with the hash
 * recorded last time, which separates an outdated file from an edited one. Files must be added
 * before the write, because the manifest is rebuilt from the collected list.
 */
#include "apps/towngen/Generated.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Output.h"

namespace towngen {
namespace {

namespace fs = std::filesystem;

std::string HashOf(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string KeyOf(Root root, const std::string& relative) {
  return (root == Root::Content ? "content/" : "docs/") + relative;
}

/// The hashes the last generation recorded; empty when there is no readable manifest.
std::map<std::string, std::string> LastGeneration(const std::string& contentDir) {
  std::map<std::string, std::string> hashes;
  auto text = ReadFile(fs::path(contentDir) / Generated::kManifest);
  if (!text) return hashes;
  // With exceptions turned off, malformed text parses to a discarded value that is not an object,
  // so it ends up like a missing manifest.
  Json manifest = Json::parse(*text, nullptr, false);
  if (manifest.is_object() && manifest["files"].is_object())
    for (const auto& [key, value] : manifest["files"].items())
      if (value.is_string()) hashes[key] = value.get<std::string>();
  return hashes;
}

}  // namespace

void Generated::Add(Root root, std::string relative, std::string bytes) {
  files_.push_back({root, std::move(relative), std::move(bytes)});
}

bool Generated::Write(const std::string& contentDir, const std::string& docsDir, bool update) const {
  std::map<std::string, std::string> last = update ? LastGeneration(contentDir) : std::map<std::string, std::string>{};
  Json hashes = Json::object();
  bool ok = true;
  for (const File& f : files_) {
    const std::string& dir = f.root == Root::Content ? contentDir : docsDir;
    std::string key = KeyOf(f.root, f.relative);
    // Recorded even if the file is kept below, so an edited file still differs from its entry at
    // the next update.
    hashes[key] = HashOf(f.bytes);
    auto current = update ? ReadFile(fs::path(dir) / f.relative) : std::nullopt;
    if (current && *current == f.bytes) continue;
    // A key without a recorded hash yields an empty string, which no hash equals, so an existing
    // file unknown to the manifest is kept.
    if (current && HashOf(*current) != last[key]) {
      std::fprintf(stderr,
                   "towngen: %s was changed by hand since it was generated; left as it is (the town test will "
                   "fail on it). Make the change in apps/towngen, or run towngen without --update to overwrite it.\n",
                   key.c_str());
      continue;
    }
    // The write stands before the && so that an earlier failure does not skip the remaining files.
    ok = WriteFile(dir, f.relative, f.bytes) && ok;
  }
  Json manifest{{"comment", "What towngen wrote last, a hash a file; the build's update keeps files that differ."},
                {"files", hashes}};
  return WriteFile(contentDir, kManifest, WriteJson(manifest)) && ok;
}

}  // namespace towngen
