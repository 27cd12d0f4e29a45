#pragma once
// Shared by the fuzz targets: a scratch folder of this process, files written
// into it, and a quiet log (a fuzz run reads broken files by the million).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

/// The scratch folder, made on first use.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("sandtown-fuzz-" + std::to_string(getpid()));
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
