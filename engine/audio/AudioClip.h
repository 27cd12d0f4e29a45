#pragma once
// A sound: mono or interleaved sample frames at a sample rate. The game's
// clips are synthesised from recipes (see AudioClipLibrary.h); content names
// one as "audio/clips.json#shot".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  std::string name;
  int channels = 1;
  int sampleRate = 22050;
  std::vector<float> samples;  // interleaved frames, -1..1

  int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  /// Seconds of one play at pitch 1.
  float length() const;
  /// The content path it was made from ("" for clips made in code).
  const std::string& path() const { return path_; }

  /// The game's clip of that name (audio/clips.json), made on first use and
  /// kept; null, with one log line per name, when there is no such clip.
  static std::shared_ptr<AudioClip> Get(std::string_view name);

 private:
  friend class AudioClipLibrary;
  std::string path_;
};

}  // namespace engine
