#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioBackends.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/OpenAlWaveOutput.h"
#include "tests/engine/audio/WaveAnalysis.h"

namespace engine::test {
namespace {

// A mono tone of `seconds`.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int channels = 1) {
  // The length is cut to whole frames before it is multiplied by the channels, so the sample count
  // stays divisible by them: 1 s in mono is 22050 samples. Samples are interleaved and the phase
  // follows the sample index, so 0.05 rad per sample is about 175 Hz in mono. The peak of 0.5
  // leaves headroom below full scale.
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels;
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<size_t>(seconds * 22050) * static_cast<size_t>(channels));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
  return clip;
}

class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The call also sets up OpenAL's configuration, so it must come before a test body opens a
    // device. A failed ASSERT in SetUp keeps the body from running.
    ASSERT_FALSE(WaveOutputFile().empty()) << "no temporary folder for the wave file";
  }

  static VoiceStart OneShot() { return VoiceStart{.oneShot = true}; }
  static VoiceStart Looping() { return VoiceStart{.loop = true}; }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. It also declares openError, so it can be used once per scope.
#define OPEN_OR_SKIP(var, voices)                                                     \
  std::string openError;                                                              \
  auto var = OpenAlBackend::Open("", openError, voices);                              \
  if (!var) GTEST_SKIP() << "OpenAL's wave writer does not open here: " << openError

// The gun's shot, played through a source and the audio system, is really
// written by the device; no sound, or a muted one, leaves the file silent.
TEST_F(OpenAlBackendTest, ShotThroughTheAudioSystemIsHeardInTheWaveFile) {
  auto shot = AudioClip::Get("shot");
  ASSERT_TRUE(shot);
  struct Case {
    const char* name;
    // The sound is expected only when it is played and not muted; the other two cases prove that a
    // peak above zero comes from the shot and not from the device.
    bool play, mute, heard;
  } cases[] = {{"shot", true, false, true}, {"nothing played", false, false, false}, {"muted shot", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      World world;
      // The first argument asks for a headless run, yet naming OpenAl outright still gives the
      // real output.
      auto output = CreateAudioBackend(true, AudioOutput::OpenAl);
      auto* openAl = dynamic_cast<OpenAlBackend*>(output.get());
      if (!openAl) GTEST_SKIP() << "OpenAL's wave writer does not open here";
      // The audio system takes over the backend here, so the raw pointer had to be fetched before
      // the move. Being declared after the world, the system is destroyed before it.
      AudioSystem audio(world, std::move(output));
      auto* gun = world.CreateObject("gun")->AddComponent<AudioSource>();
      gun->mute = c.mute;
      if (c.play) gun->PlayOneShot(shot);
      for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);  // the shot goes on sounding (it lasts 0.5 s)
      // The loud start of the shot is within its first tenth of a second.
      ASSERT_TRUE(WaitForMixer([&] { return openAl->mixedSeconds() >= 0.25; }));
    }  // closing the device finishes the file
    auto wave = ReadWave(WaveOutputFile());
    ASSERT_TRUE(wave);
    // A little less than the 0.25 s waited for, which leaves room for the last mixing periods.
    EXPECT_GE(wave->Seconds(), 0.2);
    if (c.heard) {
      EXPECT_GT(wave->Peak(), 0.1f);
    } else {
      EXPECT_EQ(wave->Peak(), 0.0f);
    }
  }
}

// The game is left-handed and OpenAL is not: a sound on the listener's right
// must come out of the right speaker, whichever way the listener faces.
TEST_F(OpenAlBackendTest, PositionedSoundComesFromTheListenersSide) {
  struct Case {
    const char* name;
    Vec3 forward;
    bool louderRight;
  } cases[] = {{"facing forward", {0, 0, 1}, true}, {"turned round", {0, 0, -1}, false}};
  auto tone = Tone("tone", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      OPEN_OR_SKIP(backend, 4);
      backend->SetListener(Vec3(0, 0, 5), c.forward, Vec3(0, 1, 0));
      ASSERT_NE(backend->Play(tone, VoiceStart{.spatialBlend = 1, .position = {3, 0, 5}}), 0u);
      // Long enough that a loaded machine, whose device may mix a little
      // silence before the voice starts, still records the tone.
      ASSERT_TRUE(WaitForMixer([&] { return backend->mixedSeconds() >= 0.4; }));
    }
    auto wave = ReadWave(WaveOutputFile());
    ASSERT_TRUE(wave);
    ASSERT_EQ(wave->channels, 2);
    float left = wave->Peak(0), right = wave->Peak(1);
    EXPECT_GT(std::max(left, right), 0.01f);
    EXPECT_EQ(right > left * 1.5f, c.louderRight) << "left " << left << ", right " << right;
    EXPECT_EQ(left > right * 1.5f, !c.louderRight) << "left " << left << ", right " << right;
  }
}

// A loop that starts at the top of its wave and is stopped part way is turned
// up and down rather than cut: no sample jumps further than the wave's own steps.
TEST_F(OpenAlBackendTest, StartingAndStoppingALoopDoesNotClick) {
  auto clip = Tone("tone", 1);
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.5f * std::cos(0.05f * static_cast<float>(i));
  {
    OPEN_OR_SKIP(backend, 4);
    VoiceId v = backend->Play(clip, Looping());
    ASSERT_NE(v, 0u);
    ASSERT_TRUE(WaitForMixer([&] {
      backend->Update(0);  // as the audio system does each frame
      return backend->mixedSeconds() >= 0.23;
    }));
    backend->Stop(v);
    EXPECT_FALSE(backend->IsSounding(v));
    double stopped = backend->mixedSeconds();
    ASSERT_TRUE(WaitForMixer([&] {
      backend->Update(0);
      return backend->mixedSeconds() >= stopped + 0.15;
    }));
  }
  auto wave = ReadWave(WaveOutputFile());
  ASSERT_TRUE(wave);
  Stretch all(*wave, 0, wave->Seconds());
  EXPECT_GT(all.PeakDb(), -12) << "the loop was heard";
  EXPECT_LT(all.MaxStepDb(), ToDb(0.05)) << "its own steps are under 0.025";
  EXPECT_LT(Stretch(*wave, wave->Seconds() - 0.05, wave->Seconds()).PeakDb(), -80) << "and it ended";
}

TEST_F(OpenAlBackendTest, FullPoolStealsTheOldestOneShotAndKeepsLoops) {
  OPEN_OR_SKIP(backend, 4);
  auto clip = Tone("tone", 1);
  // The loop is the oldest voice of all, so stealing by age alone would take it. The pool of 4 is
  // full after the third one-shot, and the fourth has to replace the first.
  VoiceId music = backend->Play(clip, Looping());
  VoiceId first = backend->Play(clip, OneShot());
  VoiceId second = backend->Play(clip, OneShot());
  VoiceId third = backend->Play(clip, OneShot());
  VoiceId fourth = backend->Play(clip, OneShot());
  ASSERT_NE(fourth, 0u);
  EXPECT_EQ(backend->voiceCount(), 4);
  EXPECT_FALSE(backend->IsSounding(first));
  for (VoiceId v : {music, second, third, fourth}) EXPECT_TRUE(backend->IsSounding(v)) << v;

  backend->Stop(first);  // the stolen voice's id must not reach its new owner
  EXPECT_TRUE(backend->IsSounding(fourth));

  LogCapture log;
  // The three loops take the places of the three remaining one-shots, which leaves four looping
  // voices.
  for (int i = 0; i < 3; ++i) backend->Play(clip, Looping());
  EXPECT_TRUE(backend->IsSounding(music));
  EXPECT_EQ(backend->Play(clip, OneShot()), 0u) << "every voice loops: nothing to steal";
  EXPECT_EQ(backend->Play(clip, OneShot()), 0u);
  // Two plays were refused but the warning is expected once.
  EXPECT_EQ(log.Count("voices are busy"), 1);
}

TEST_F(OpenAlBackendTest, ClipsAreUploadedOnceAndFreedWhenGone) {
  OPEN_OR_SKIP(backend, 8);
  auto kept = Tone("kept", 0.5f);
  auto blip = Tone("blip", 0.02f);
  for (int i = 0; i < 3; ++i) backend->Play(kept, OneShot());
  // The three plays of one clip share a buffer, so this second clip makes two.
  VoiceId short_ = backend->Play(blip, OneShot());
  EXPECT_EQ(backend->bufferCount(), 2);

  blip.reset();  // the voice still holds it while it sounds
  backend->Update(0);
  EXPECT_EQ(backend->bufferCount(), 2);
  // The voice ends by itself once OpenAL has played it.
  ASSERT_TRUE(WaitForMixer([&] {
    backend->Update(0);
    return !backend->IsSounding(short_);
  }));
  // The 0.02 s blip ends long before the 0.5 s voices, so those three still sound and their clip
  // keeps its buffer.
  EXPECT_EQ(backend->bufferCount(), 1);
  EXPECT_EQ(backend->voiceCount(), 3);
}

TEST_F(OpenAlBackendTest, OddClipsAndValuesAreToldOnceAndNeverFail) {
  OPEN_OR_SKIP(backend, 4);
  LogCapture log;
  auto surround = Tone("surround", 0.1f, 6);
  EXPECT_EQ(backend->Play(surround, OneShot()), 0u);
  EXPECT_EQ(backend->Play(surround, OneShot()), 0u);
  EXPECT_EQ(backend->Play(std::make_shared<AudioClip>(), OneShot()), 0u) << "an empty clip";

  // Each value is out of range: the start lies far beyond the 0.5 s clip, and the blend is above
  // 1. The voice must start all the same.
  VoiceStart odd{.gain = NAN, .pitch = -2, .startTime = 99, .spatialBlend = 3};
  VoiceId v = backend->Play(Tone("tone", 0.5f), odd);
  EXPECT_NE(v, 0u);
  backend->SetGain(v, INFINITY);
  backend->SetPitch(v, NAN);
  backend->SetPosition(v, Vec3(NAN));
  backend->SetListener(Vec3(INFINITY), Vec3(0, 0, 1), Vec3(0, 1, 0));
  EXPECT_NE(backend->Play(Tone("there", 0.5f), VoiceStart{.spatialBlend = 0.5f, .position = Vec3(NAN)}), 0u);
  backend->SetPaused(v, false);  // not paused: nothing to resume
  backend->Update(0);
  EXPECT_EQ(log.Count("surround"), 1);
  // The one line is the six-channel clip's, so neither the empty clip nor the odd values may log
  // anything.
  EXPECT_EQ(log.Lines().size(), 1u) << (log.Lines().empty() ? "" : log.Lines().back());
}

}  // namespace
}  // namespace engine::test
