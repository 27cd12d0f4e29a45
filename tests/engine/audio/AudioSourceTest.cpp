/*
 * Plays sources in a world stepped in quarter-second frames and checks what reaches a null output,
 * which records plays and keeps voices in time without making a sound. The fixture supplies a
 * small inline mixer and silent clips of a chosen length, so a test can work out beforehand on
 * which frame a clip ends. Starting and stopping show in the output at once, while changes to a
 * playing source, the mixer or the camera are read after the next frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the mixer can be handed straight to the
  // audio system. The check is EXPECT because ASSERT returns from its function, which a
  // constructor does not allow.
  AudioSourceTest() {
    world.clock().maximumDeltaTime = 0.25f;  // lets tests step in exact quarters of a second
    std::string error;
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(R"({
        "groups": [{"name": "Sfx"}, {"name": "Voices", "parent": "Sfx"}, {"name": "Music"}],
        "exposed": [{"name": "MyPitch", "group": "Sfx", "property": "pitch"},
                    {"name": "MusicVolume", "group": "Music", "property": "volume"}]})"),
                                      error);
    EXPECT_TRUE(mixer) << error;
    audio.SetMixer(mixer);
  }

  /// A silent clip of `seconds`.
  static std::shared_ptr<AudioClip> Clip(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    // At 1000 samples a second the length comes from the sample count: 0.5 s gives 500 samples.
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
    return clip;
  }

  // The world owns the object and its source, so the pointer is good only while the world lives.
  AudioSource* Source(std::string group = "Sfx") {
    auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
    s->outputGroup = std::move(group);
    return s;
  }

  // The cast is unchecked: it relies on the audio system playing into the null output here.
  NullAudioBackend& output() { return static_cast<NullAudioBackend&>(audio.backend()); }

  struct Quiet {
    Quiet() { Log::SetStderr(false); }
  } quiet;  // before the audio system, which says it plays into the null output
  World world;
  // Declared after the world it refers to, so it is built later and destroyed first.
  AudioSystem audio{world};
};

TEST_F(AudioSourceTest, OneShotIsRecordedAndPlaysForItsLength) {
  AudioSource* s = Source();
  s->volume = 0.5f;
  s->PlayOneShot(Clip("shot", 1), 0.8f);
  ASSERT_EQ(output().PlayedClips(), (std::vector<std::string>{"shot"}));
  const auto& played = output().played().back();
  EXPECT_TRUE(played.oneShot);
  EXPECT_FALSE(played.loop);
  // The source's volume times the shot's own: 0.5 * 0.8.
  EXPECT_FLOAT_EQ(played.gain, 0.4f);
  EXPECT_TRUE(s->isPlaying());

  s->PlayOneShot(Clip("cash", 0.5f));  // on top of the first
  // Three frames make 0.75 s: past the 0.5 s of "cash", but 0.25 s short of the end of "shot",
  // which the fourth frame reaches.
  for (int i = 0; i < 3; ++i) world.Frame(0.25f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(output().voiceCount(), 1);  // the shorter one is over
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(output().voiceCount(), 0);
}

// One case. The three factors multiply, so frames = 4 / (pitch * timeScale * myPitch): 2 * 0.25 *
// 0.5 plays at a quarter of the speed and takes 16 frames. The stream operator lets a failing case
// print its values.
struct Timing {
  float pitch, timeScale, myPitch;
  int frames;  // quarter-second frames of real time a one-second clip plays for
  friend std::ostream& operator<<(std::ostream& out, const Timing& t) {
    return out << "pitch " << t.pitch << ", time scale " << t.timeScale << ", MyPitch " << t.myPitch;
  }
};

class AudioTimingTest : public AudioSourceTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(AudioTimingTest, IsPlayingFollowsPitchTimeScaleAndMixerPitchInGameTime) {
  const Timing& t = GetParam();
  world.clock().timeScale = t.timeScale;
  audio.mixer().SetFloat("MyPitch", t.myPitch);
  AudioSource* s = Source("Voices");  // under Sfx, so MyPitch applies
  s->pitch = t.pitch;
  s->PlayOneShot(Clip("scream", 1));
  int frames = 0;
  // The cap ends the loop if a source never stops; the longest case needs 16 frames.
  while (s->isPlaying() && frames < 100) {
    EXPECT_EQ(output().voiceCount(), 1) << "the null output keeps the same time";
    world.Frame(0.25f);
    ++frames;
  }
  EXPECT_EQ(frames, t.frames);
  EXPECT_EQ(output().voiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioTimingTest,
                         ::testing::Values(Timing{1, 1, 1, 4}, Timing{2, 1, 1, 2}, Timing{0.5f, 1, 1, 8},
                                           Timing{1, 0.5f, 1, 8}, Timing{2, 0.5f, 1, 4}, Timing{1, 1, 0.5f, 8},
                                           Timing{2, 0.25f, 0.5f, 16}));

// The engine sound goes through Sfx, which MyPitch controls, and the music through a group beside
// it, so one change must reach the first voice and leave the second alone.
TEST_F(AudioSourceTest, MixerPitchScalesOnlyWhatIsRoutedThroughItsGroup) {
  AudioSource* engine = Source("Sfx");
  AudioSource* music = Source("Music");
  engine->clip = Clip("engine_loop", 1);
  engine->loop = true;
  engine->pitch = 1.5f;
  music->clip = Clip("music_loop", 4);
  music->loop = true;
  engine->Play();
  music->Play();
  NullAudioBackend::Played first = output().played().front();
  EXPECT_TRUE(first.loop);
  EXPECT_FALSE(first.oneShot);

  EXPECT_TRUE(audio.mixer().SetFloat("MyPitch", 0.7f));
  audio.mixer().SetFloat("MusicVolume", 0.5f);
  world.Frame(0.25f);
  float value = 0;
  EXPECT_TRUE(audio.mixer().GetFloat("MyPitch", value));
  EXPECT_FLOAT_EQ(value, 0.7f);
  // Voice ids count from 1 in the order of playing: 1 is the engine, 2 the music.
  auto voices = [&](int index) { return output().Find(static_cast<VoiceId>(index)); };
  ASSERT_TRUE(voices(1) && voices(2));
  EXPECT_FLOAT_EQ(voices(1)->pitch, 1.5f * 0.7f);
  EXPECT_FLOAT_EQ(voices(2)->pitch, 1.0f);
  EXPECT_FLOAT_EQ(voices(2)->gain, 0.5f);

  // The mixer's factor is applied to the source's own pitch afresh, so setting it back to 1 gives
  // 1.5 again, not a value built on 1.05.
  audio.mixer().SetFloat("MyPitch", 1);
  world.Frame(0.25f);
  EXPECT_FLOAT_EQ(voices(1)->pitch, 1.5f);

  LogCapture log;
  EXPECT_FALSE(audio.mixer().SetFloat("Pitchy", 2));
  EXPECT_FALSE(audio.mixer().GetFloat("Pitchy", value));
  EXPECT_TRUE(log.Contains("no exposed parameter 'Pitchy'"));
  // Clearing drops the 0.5 set above, and the group's volume reads 1 without a frame in between.
  EXPECT_TRUE(audio.mixer().ClearFloat("MusicVolume"));
  EXPECT_FLOAT_EQ(audio.GroupVolume("Music"), 1);
}

TEST_F(AudioSourceTest, LoopPauseAndStop) {
  AudioSource* s = Source();
  s->clip = Clip("rotor_loop", 1);
  s->loop = true;
  s->Play();
  for (int i = 0; i < 21; ++i) world.Frame(0.25f);  // five and a quarter passes
  EXPECT_TRUE(s->isPlaying());
  // Time wraps at the clip's length: 5.25 s into a one-second loop is 0.25.
  EXPECT_FLOAT_EQ(s->time(), 0.25f);

  s->Pause();
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  // A paused source keeps its voice, so the same id carries on after UnPause.
  EXPECT_TRUE(output().Find(1)->paused);
  s->UnPause();
  world.Frame(0.25f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(output().Find(1)->time), 0.5f);

  // The pass stands at 0.5 s, so the first frame takes it to 0.75 with the voice no longer
  // looping, and the second to its end.
  s->loop = false;  // it plays out this pass, then ends
  world.Frame(0.25f);
  EXPECT_FALSE(output().Find(1)->loop);
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(output().voiceCount(), 0);
}

// The player's camera, then the car's once the player's is switched off.
TEST_F(AudioSourceTest, TheGameIsHeardFromTheActiveMainCamera) {
  SceneObject* eyes = world.CreateObject("player camera");
  SceneObject* chase = world.CreateObject("car camera");
  // Both carry the tag, so being active is what decides between them.
  for (SceneObject* o : {eyes, chase}) o->tag = "MainCamera";
  eyes->transform().SetPosition(Vec3(1, 2, 3));
  chase->transform().SetPosition(Vec3(10, 2, 30));
  chase->SetActive(false);
  world.Frame(0.25f);
  EXPECT_EQ(audio.listener(), eyes);
  EXPECT_EQ(output().listener(), Vec3(1, 2, 3));

  chase->SetActive(true);
  eyes->SetActive(false);
  world.Frame(0.25f);
  EXPECT_EQ(audio.listener(), chase);
  chase->transform().SetPosition(Vec3(0, 0, 50));
  world.Frame(0.25f);
  EXPECT_EQ(output().listener(), Vec3(0, 0, 50)) << "it follows the camera";
}

// A scene loaded before the audio system: its loops sound from where they
// have got to once the system is there; its one-shots are over.
TEST_F(AudioSourceTest, LoopsThatBeganBeforeTheAudioSystemSoundOnceItIsThere) {
  World early;
  auto* hum = early.CreateObject("hum")->AddComponent<AudioSource>();
  hum->clip = Clip("hum", 1);
  hum->loop = true;
  hum->Play();
  // Half a second long, so it would not have run out after one quarter-second frame: its absence
  // below comes from being a one-shot, not from its length.
  hum->PlayOneShot(Clip("bang", 0.5f));
  AudioSystem late(early);
  early.Frame(0.25f);
  auto& heard = static_cast<NullAudioBackend&>(late.backend());
  EXPECT_EQ(heard.PlayedClips(), (std::vector<std::string>{"hum"}));
  EXPECT_TRUE(heard.played().front().loop);
  EXPECT_EQ(heard.voiceCount(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsSwitchedOn) {
  SceneObject* o = world.CreateObject("ambience");
  // Switched off before the source is added, so that adding it plays nothing yet.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Clip("day_ambience", 4);
  s->loop = true;
  EXPECT_TRUE(output().played().empty());

  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.25f);
  o->SetActive(false);  // switched off: silent
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(output().voiceCount(), 0);
  o->SetActive(true);  // and from the start again when switched back on
  EXPECT_FLOAT_EQ(s->time(), 0);
  EXPECT_EQ(output().PlayedClips(), (std::vector<std::string>{"day_ambience", "day_ambience"}));

  LogCapture log;
  // Now the component is off while its object stays active; a play request is refused with a log
  // line.
  s->SetEnabled(false);
  s->PlayOneShot(Clip("door", 1));
  EXPECT_TRUE(log.Contains("cannot play door while switched off"));
  s->playOnAwake = false;
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndPlayRestarts) {
  AudioSource* s = Source();
  s->clip = Clip("horn", 1);
  s->volume = 0.6f;
  s->Play();
  s->mute = true;
  world.Frame(0.25f);
  // Muting takes the gain to 0 but keeps the voice, so the clip's time runs on.
  EXPECT_FLOAT_EQ(output().Find(1)->gain, 0);
  EXPECT_TRUE(s->isPlaying());
  s->mute = false;
  world.Frame(0.25f);
  EXPECT_FLOAT_EQ(output().Find(1)->gain, 0.6f);

  s->Play();  // again from the start, on a fresh voice
  EXPECT_EQ(output().voiceCount(), 1);
  EXPECT_FLOAT_EQ(s->time(), 0);
  // Two plays are on record but one voice is left: the second Play replaced the first voice.
  EXPECT_EQ(output().played().size(), 2u);
}

TEST_F(AudioSourceTest, UnknownGroupIsToldOnceAndPlaysThroughTheMaster) {
  LogCapture log;
  audio.mixer().SetFloat("MyPitch", 0.5f);
  AudioSource* s = Source("Radio");
  s->PlayOneShot(Clip("blip", 1));
  // Two frames, so that a warning repeated every frame would be counted twice.
  world.Frame(0.25f);
  world.Frame(0.25f);
  EXPECT_EQ(log.Count("no mixer group 'Radio'"), 1);
  // MyPitch is 0.5 on Sfx, yet the pitch stays 1, as this source does not pass through that group.
  EXPECT_FLOAT_EQ(output().Find(1)->pitch, 1);
}

TEST_F(AudioSourceTest, GameMixerAndSynthesisedClipsLoadAsAssets) {
  World other;
  // No SetMixer here: the system comes with the game's own mixer, and the pointer comparison below
  // shows it is the very object the asset cache hands out.
  AudioSystem gameAudio(other);
  float pitch = 0;
  EXPECT_TRUE(gameAudio.mixer().GetFloat("MyPitch", pitch));
  EXPECT_FLOAT_EQ(pitch, 1);
  EXPECT_EQ(gameAudio.sharedMixer(), Assets::Load<AudioMixer>("audio/game.mixer.json"));  // the one FxManager holds

  auto horn = Assets::Load<AudioClip>("audio/clips.json#horn");
  ASSERT_TRUE(horn);
  EXPECT_EQ(horn, AudioClip::Get("horn"));
  EXPECT_EQ(horn->path(), "audio/clips.json#horn");
  LogCapture log;
  // A clip is named by the part after '#'; the bare file path loads nothing and logs an example of
  // the full form.
  EXPECT_FALSE(Assets::Load<AudioClip>("audio/clips.json"));
  EXPECT_TRUE(log.Contains("as in audio/clips.json#shot"));
  EXPECT_FALSE(AudioClip::Get("kazoo"));
  EXPECT_TRUE(log.Contains("no clip \"kazoo\""));
}

}  // namespace
}  // namespace engine::test
