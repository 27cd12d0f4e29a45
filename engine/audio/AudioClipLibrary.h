#pragma once
// The clips of one recipe file, each synthesised on first use and then kept:
//
//   {"sampleRate": 22050, "loudness": "loudness.json",
//    "clips": {"shot": RECIPE, "horn": RECIPE, ...}}      (RECIPE: see AudioSynth.h)
//
// "loudness" names the table of levels by kind (AudioLoudness.h), beside the file.
//
// A file that cannot be read, or a recipe that is wrong, is told once in the
// log (naming the file and the clip) and gives no clip; it never stops the game.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AudioClip;
class AudioLoudness;

class AudioClipLibrary {
 public:
  /// The recipes of a file (a full path), read when first needed.
  explicit AudioClipLibrary(std::string file);

  /// The clip of that name; null with `error` set when there is none or its
  /// recipe is wrong.
  std::shared_ptr<AudioClip> Find(std::string_view name, std::string& error);
  /// The same, telling a failure once per name in the log.
  std::shared_ptr<AudioClip> Get(std::string_view name);
  /// Names of every recipe in the file.
  std::vector<std::string> Names();

  /// The shared library of a recipe file (a full path).
  static AudioClipLibrary& ForFile(const std::string& file);
  /// The game's clips: audio/clips.json in the content folder.
  static AudioClipLibrary& Game();

 private:
  bool Load(std::string& error);
  bool ReadRecipes(std::string& error);
  bool ReadLoudness(const nlohmann::json& file, std::string& error);

  std::string file_;
  std::string display_;  // how log lines name the file
  bool read_ = false;
  std::string fileError_;
  nlohmann::json recipes_;
  int sampleRate_ = 22050;
  std::shared_ptr<AudioLoudness> loudness_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made_;
  std::set<std::string, std::less<>> told_;
};

}  // namespace engine
