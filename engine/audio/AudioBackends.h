#pragma once
// Picks the sound output of a run. Headless runs play into the null output;
// windowed runs play through OpenAL when a sound device opens, and otherwise
// fall back to the null output with one log line, so a machine without sound
// plays on silently.
//
// SANDTOWN_AUDIO in the environment overrides the choice: "openal" tries
// OpenAL even headless (the tests of the real output do), "null" is silence.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOutput { Auto, OpenAl, Null };

/// The output for a run with or without a window, honouring SANDTOWN_AUDIO.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);
/// The same for a choice already made; `device` names the OpenAL device ("" is the default).
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, AudioOutput choice, const std::string& device = "");
/// The choice SANDTOWN_AUDIO asks for (Auto when unset or unknown, which is told).
AudioOutput AudioOutputFromEnvironment();

}  // namespace engine
