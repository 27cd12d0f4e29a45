#pragma once
// Points OpenAL Soft at its wave-file writer for the tests of the real sound
// output: what a device plays lands in a .wav file in a temporary folder.
//
// OpenAL Soft reads its configuration once, at the first OpenAL call of the
// process, so every test that may open a device calls WaveOutputFile() first.
// The writer mixes in real time on its own thread; tests wait for it with
// WaitForMixer, a short poll bounded in real time (never on game time).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

namespace wave_detail {

struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-openal-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace wave_detail

/// The file OpenAL's wave writer fills (rewritten each time a device opens),
/// at `frequency` samples a second (the first call of the process decides).
inline const std::string& WaveOutputFile(int frequency = 22050) {
  static wave_detail::Folder folder;
  static const std::string file = [frequency] {
    if (folder.path.empty()) return std::string();
    std::string out = (folder.path / "out.wav").string();
    std::string conf = (folder.path / "alsoft.conf").string();
    // Only the wave writer, as 16-bit stereo without dither (whose faint noise
    // would hide silence), in small mixing periods so that a short wait gets
    // many updates. The path holds no '$', which would read as a variable.
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\ndither = false\n"
                           "frequency = "
                        << frequency << "\nperiod_size = 256\n[wave]\nfile = " << out << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    return out;
  }();
  return file;
}

/// Polls `done` until it holds or `limit` of real time has passed. The wave
/// writer mixes at the speed of real playback, so the wait lasts about as long
/// as the sound the test needs written (a fraction of a second).
template <class Done>
bool WaitForMixer(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct Wave {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved

  /// The loudest sample of one channel (-1: of all), 0..1.
  float Peak(int channel = -1) const {
    int peak = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      if (channel < 0 || static_cast<int>(i % static_cast<size_t>(channels)) == channel)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return static_cast<float>(peak) / 32768.0f;
  }
  double Seconds() const {
    return channels && sampleRate ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }
};

/// Reads a 16-bit PCM or 32-bit float wave file (plain or extensible header); nullopt when it is not one.
inline std::optional<Wave> ReadWave(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  auto u32 = [&] {
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  };
  char tag[5] = {};
  in.read(tag, 4);
  u32();
  char kind[5] = {};
  in.read(kind, 4);
  if (std::string(tag) != "RIFF" || std::string(kind) != "WAVE") return std::nullopt;
  Wave wave;
  int bits = 0;
  while (in.read(tag, 4)) {
    uint32_t size = u32();
    std::vector<char> body(size);
    if (!in.read(body.data(), size)) return std::nullopt;
    auto u16 = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(body[at]) | static_cast<unsigned char>(body[at + 1]) << 8); };
    if (std::string(tag) == "fmt " && size >= 16) {
      wave.channels = u16(2);
      wave.sampleRate = u16(4) | u16(6) << 16;
      bits = u16(14);
    } else if (std::string(tag) == "data") {
      if ((bits != 16 && bits != 32) || wave.channels == 0) return std::nullopt;
      wave.samples.resize(size / static_cast<uint32_t>(bits / 8));
      for (size_t i = 0; i < wave.samples.size(); ++i) {
        if (bits == 16) {
          wave.samples[i] = static_cast<int16_t>(u16(2 * i));
          continue;
        }
        float f = 0;  // OpenAL Soft's default output: 32-bit float
        std::memcpy(&f, &body[4 * i], 4);
        wave.samples[i] = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 32767.0f / 32768) * 32768));
      }
      return wave;
    }
    if (size % 2) in.ignore(1);
  }
  return std::nullopt;
}

}  // namespace engine::test
