/*
 * Checks which backend CreateAudioBackend picks from the headless flag, the SANDTOWN_AUDIO
 * variable and an explicit choice, and what it logs about it. Each case sets the variable,
 * captures the log, creates the output and compares its dynamic type and lines with the table. A
 * first trial opening decides whether the cases that need a real device can run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/audio/AudioBackends.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/OpenAlWaveOutput.h"

namespace engine::test {
namespace {

// Sets SANDTOWN_AUDIO for one case and puts it back afterwards.
class AudioVariable {
 public:
  explicit AudioVariable(const char* value) {
    // Copied into a string, because the pointer from getenv may not outlive the setenv below.
    if (const char* old = std::getenv("SANDTOWN_AUDIO")) old_ = old;
    if (value) {
      setenv("SANDTOWN_AUDIO", value, 1);
    } else {
      unsetenv("SANDTOWN_AUDIO");
    }
  }
  ~AudioVariable() {
    if (old_) {
      setenv("SANDTOWN_AUDIO", old_->c_str(), 1);
    } else {
      unsetenv("SANDTOWN_AUDIO");
    }
  }
  // A copy would put the old value back a second time, perhaps in the middle of another case.
  AudioVariable(const AudioVariable&) = delete;
  AudioVariable& operator=(const AudioVariable&) = delete;

 private:
  // Empty when the variable was not set, which differs from set to an empty text: the first is
  // unset again, the second restored.
  std::optional<std::string> old_;
};

TEST(OpenAlFactoryTest, ChoosesTheOutputAndTellsItInOneLine) {
  Log::SetStderr(false);
  ASSERT_FALSE(WaveOutputFile().empty());  // the only sound device here is the wave writer
  std::string error;
  // The backend is a temporary, so the trial device is closed again before the cases open theirs.
  bool deviceOpens = OpenAlBackend::Open("", error) != nullptr;
  struct Case {
    const char* name;
    bool headless;
    const char* variable;
    std::optional<AudioOutput> choice;  // else read from the variable
    const char* device;
    bool openAl;
    const char* line;
  } cases[] = {
      {"headless", true, nullptr, std::nullopt, "", false, "headless run: playing silently"},
      {"windowed", false, nullptr, std::nullopt, "", true, "audio: playing on Wave File Writer"},
      {"switched off", false, "null", std::nullopt, "", false, "sound is switched off: playing silently"},
      {"asked for while headless", true, "openal", std::nullopt, "", true, "playing on"},
      {"unknown variable", true, "loud", std::nullopt, "", false, "playing silently"},
      {"no such device", false, nullptr, AudioOutput::OpenAl, "no such device", false,
       "no sound device (OpenAL cannot open the device 'no such device'): playing silently"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Skipping the test here would end it and lose the silent cases, so only this case is passed
    // over.
    if (c.openAl && !deviceOpens) continue;  // told below
    AudioVariable variable(c.variable);
    LogCapture log;
    // Without a choice the short form is called, which reads the variable; the device name counts
    // only along with a choice.
    auto output = c.choice ? CreateAudioBackend(c.headless, *c.choice, c.device) : CreateAudioBackend(c.headless);
    ASSERT_TRUE(output);
    EXPECT_EQ(dynamic_cast<OpenAlBackend*>(output.get()) != nullptr, c.openAl);
    EXPECT_EQ(dynamic_cast<NullAudioBackend*>(output.get()) != nullptr, !c.openAl);
    EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "(no line)" : log.Lines().back());
    // An unknown value in the variable costs a second line besides the one naming the outcome.
    EXPECT_EQ(log.Lines().size(), std::string(c.name) == "unknown variable" ? 2u : 1u);
  }
  if (!deviceOpens) GTEST_SKIP() << "OpenAL's wave writer does not open here (" << error << "): only the silent cases ran";
}

}  // namespace
}  // namespace engine::test
