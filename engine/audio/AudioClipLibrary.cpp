/*
 * Turns clip names into synthesised sounds and keeps the ones it makes. A request by asset path or
 * by game clip name ends in Find, which looks among the made clips, then has Load read the recipe
 * file, then renders the recipe. Load reads the file a single time and remembers its error, so
 * later lookups fail with the same message. Libraries are shared by file path, which lets both
 * routes return the same clip object when their paths are spelled alike.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLoudness.h"
#include "engine/content/JsonFields.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kGameClips = "audio/clips.json";

// Content names a synthesised clip as "<recipe file>#<clip>".
std::shared_ptr<AudioClip> LoadAsset(const std::string& file, std::string& error) {
  // Splits at the last '#', so a folder name may contain one but a clip name may not:
  // "a#b/clips.json#shot" gives "a#b/clips.json" and "shot".
  size_t hash = file.rfind('#');
  if (hash == std::string::npos) {
    error = "name the clip after the recipe file, as in audio/clips.json#shot";
    return nullptr;
  }
  return AudioClipLibrary::ForFile(file.substr(0, hash)).Find(std::string_view(file).substr(hash + 1), error);
}

// Registers the loader during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool registered = (Assets::Register<AudioClip>("audio clip", &LoadAsset), true);

}  // namespace

float AudioClip::length() const {
  return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Get(std::string_view name) { return AudioClipLibrary::Game().Get(name); }

AudioClipLibrary::AudioClipLibrary(std::string file)
    : file_(std::move(file)), display_(jsonfields::ContentPath(file_)) {}

// Keyed by the path's text, so two spellings of one file make two libraries. The map owns them
// until the program ends, and adding more does not invalidate a returned reference.
AudioClipLibrary& AudioClipLibrary::ForFile(const std::string& file) {
  static std::map<std::string, std::unique_ptr<AudioClipLibrary>, std::less<>> libraries;
  auto& library = libraries[file];
  if (!library) library = std::make_unique<AudioClipLibrary>(file);
  return *library;
}

AudioClipLibrary& AudioClipLibrary::Game() {
  auto file = ContentRoot::Resolve(kGameClips);
  return ForFile(file ? *file : std::string(kGameClips));
}

// `read_` is set before reading, so a bad file is neither read nor logged again. `error` is left
// untouched on success.
bool AudioClipLibrary::Load(std::string& error) {
  if (!read_) {
    read_ = true;
    if (!ReadRecipes(fileError_)) Log::Error("audio clips ", display_, ": ", fileError_);
  }
  if (!fileError_.empty()) error = "audio clips " + display_ + ": " + fileError_;
  return fileError_.empty();
}

bool AudioClipLibrary::ReadRecipes(std::string& error) {
  auto j = jsonfields::ReadFile(file_, error);
  if (!j) return false;
  // The object test must come first: indexing a JSON value of another type by key throws.
  if (!j->is_object() || !j->contains("clips") || !(*j)["clips"].is_object())
    return error = "needs an object \"clips\" of recipes by name", false;
  float rate = 22050;
  if (!jsonfields::Number(*j, "sampleRate", rate, 8000, 96000, error) || !ReadLoudness(*j, error)) return false;
  // Taken over only after every check has passed, so a rejected file leaves no recipes behind.
  recipes_ = std::move((*j)["clips"]);
  sampleRate_ = static_cast<int>(rate);
  return true;
}

// A table that cannot be read is told once; the clips still play, as mixed.
bool AudioClipLibrary::ReadLoudness(const nlohmann::json& file, std::string& error) {
  std::string table;
  if (!jsonfields::Text(file, "loudness", table, error)) return false;
  if (table.empty()) return true;
  std::string why;
  loudness_ = AudioLoudness::LoadFile((std::filesystem::path(file_).parent_path() / table).string(), why);
  if (!loudness_) Log::Error("audio clips ", display_, ": the loudness table ", why);
  return true;
}

std::shared_ptr<AudioClip> AudioClipLibrary::Find(std::string_view name, std::string& error) {
  if (auto it = made_.find(name); it != made_.end()) return it->second;
  if (!Load(error)) return nullptr;
  auto recipe = recipes_.find(std::string(name));
  if (recipe == recipes_.end()) {
    error = "audio clips " + display_ + ": no clip \"" + std::string(name) + "\"";
    return nullptr;
  }
  std::string why;
  // A failed render is not kept, so each further Find tries the recipe again and reports the error
  // again.
  auto clip = AudioSynth::Render(std::string(name), *recipe, sampleRate_, why, loudness_.get());
  if (!clip) {
    error = "audio clips " + display_ + ": clip \"" + std::string(name) + "\": " + why;
    return nullptr;
  }
  clip->path_ = display_ + "#" + std::string(name);
  made_.emplace(std::string(name), clip);
  return clip;
}

// `told_` is reached only for a failure that belongs to the name itself, and its insert succeeds
// just the first time.
std::shared_ptr<AudioClip> AudioClipLibrary::Get(std::string_view name) {
  std::string error;
  auto clip = Find(name, error);
  // The unreadable file itself is told once by Load.
  if (!clip && fileError_.empty() && told_.insert(std::string(name)).second) Log::Error(error);
  return clip;
}

std::vector<std::string> AudioClipLibrary::Names() {
  std::vector<std::string> names;
  std::string error;
  // Reads the recipes but renders none; the list is empty when the file is unreadable.
  if (Load(error))
    for (auto it = recipes_.begin(); it != recipes_.end(); ++it) names.push_back(it.key());
  return names;
}

}  // namespace engine
