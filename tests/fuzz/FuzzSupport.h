#pragma once
// Shared by the fuzz targets: a scratch folder of this process, files written
// into it, and a quiet log (a fuzz run reads broken files by the million).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

constexpr std::string_view kScratchPrefix = "sandtown-fuzz-";

/// The scratch folders of runs whose process is gone (a run ends without
/// tidying up, by a crash or by the fuzzer's own exit).
inline void RemoveScratchOfEndedRuns(const std::filesystem::path& base) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(kScratchPrefix)) continue;
    int pid = std::atoi(name.c_str() + kScratchPrefix.size());
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), error);
  }
}

/// The scratch folder of this run, made on first use.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    // In memory where the machine has it: every input is written as a file,
    // and rewriting a file on disk a million times costs more than reading it.
    std::error_code error;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / (std::string(kScratchPrefix) + std::to_string(getpid()));
    RemoveScratchOfEndedRuns(base);
    std::filesystem::create_directories(d);
    engine::Log::SetStderr(false);
    return d;
  }();
  return dir;
}

/// Writes the input as a file of the scratch folder and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  std::filesystem::path file = Scratch() / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return file.string();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
