/*
 * Decides whether a run is heard or silent. An explicit Null wins first, then a headless run under
 * Auto, then whether OpenAL opens a usable device. The one-argument call fetches the choice from
 * the environment and hands it on. Each path ends in a backend, so callers need no case for
 * missing sound.
 */
#include "engine/audio/AudioBackends.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kVariable = "SANDTOWN_AUDIO";
// What OpenAL Soft calls its own silent output, picked when it finds no sound system at all.
constexpr std::string_view kNoOutput = "No Output";

std::unique_ptr<AudioBackend> Silent(std::string_view why) {
  Log::Info("audio: ", why, ": playing silently");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace

AudioOutput AudioOutputFromEnvironment() {
  const char* value = std::getenv(kVariable);
  // getenv gives null for an unset variable, and a string_view must not be built from null.
  std::string_view v = value ? value : "";
  if (v.empty() || v == "auto") return AudioOutput::Auto;
  if (v == "openal") return AudioOutput::OpenAl;
  if (v == "null") return AudioOutput::Null;
  Log::Warning("audio: ", kVariable, "=", v, " is not one of auto, openal, null; choosing by itself");
  return AudioOutput::Auto;
}

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
  return CreateAudioBackend(headless, AudioOutputFromEnvironment());
}

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, AudioOutput choice, const std::string& device) {
  if (choice == AudioOutput::Null) return Silent("sound is switched off");
  // Only Auto gives way to headless; an explicit OpenAl still tries a device.
  if (choice == AudioOutput::Auto && headless) return Silent("headless run");
  std::string error;
  auto openAl = OpenAlBackend::Open(device, error);
  // The silent device opens successfully, so only its name tells it apart. An explicit OpenAl
  // keeps it.
  if (openAl && choice == AudioOutput::Auto && openAl->deviceName() == kNoOutput) {
    openAl.reset();
    error = "OpenAL finds no sound system";
  }
  if (!openAl) return Silent("no sound device (" + error + ")");
  Log::Info("audio: playing on ", openAl->deviceName());
  return openAl;
}

}  // namespace engine
