// The town heard as a player hears it: scripted moments played through the
// real OpenAL output into its wave writer, each measured against the
// loudness table of the content. Standing and walking sit under the engine
// and the rotor; shots and blasts are the loudest; nothing clicks, and
// nothing sounds above 16 kHz.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "TownFixture.h"
#include "engine/audio/AudioBackends.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLoudness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/content/ContentRoot.h"
#include "engine/input/Input.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/PlayerController.h"
#include "tests/engine/audio/WaveAnalysis.h"

namespace game::test {
namespace {

using engine::test::Stretch;

struct Moment {
  std::string name;
  double start = 0, from = 0, to = 0;  // seconds of the recording: its first sound, and what is measured
};

class TownSoundTest : public TownTest {
 protected:
  static constexpr double kSettle = 0.25;  // the output's latency, and a loop's fade-in

  static GameManager& Gm() { return *GameManager::Instance.Get(); }

  // Frames of game time in step with the output, so that each moment lands
  // where the recording's clock says it does.
  void Play(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) {
      engine::Input::BeginFrame(kFrame);
      world->Frame(kFrame);
      played_ += kFrame;
      ASSERT_TRUE(engine::test::WaitForMixer([&] { return openAl_->mixedSeconds() >= played_; }));
    }
  }
  /// Plays `seconds` and keeps them, less the settling start, as a moment.
  void Record(const std::string& name, float seconds) {
    double start = openAl_->mixedSeconds();
    Play(seconds);
    moments_.push_back({name, start, start + kSettle, openAl_->mixedSeconds()});
  }
  static void PutPlayer(engine::Vec3 at) {
    Gm().player->transform().SetPosition(at);
    RunUntil(0.2f, [] { return false; });
  }
  static float Level(const char* kind) {
    auto table = engine::AudioLoudness::LoadFile(*engine::ContentRoot::Resolve("audio/loudness.json"), error_);
    float db = 0;
    EXPECT_TRUE(table && table->Find(kind, db)) << kind << ": " << error_;
    return db;
  }

  engine::OpenAlBackend* openAl_ = nullptr;
  double played_ = 0;
  std::vector<Moment> moments_;
  static inline std::string error_;
};

TEST_F(TownSoundTest, EachMomentIsAsLoudAsTheTableSaysAndNothingClicksOrHisses) {
  ASSERT_FALSE(engine::test::WaveOutputFile(48000).empty());
  {
    auto output = engine::CreateAudioBackend(true, engine::AudioOutput::OpenAl);
    openAl_ = dynamic_cast<engine::OpenAlBackend*>(output.get());
    if (!openAl_) GTEST_SKIP() << "OpenAL's wave writer does not open here";
    engine::AudioSystem audio(*world, std::move(output));
    played_ = openAl_->mixedSeconds();

    PutPlayer({-5.6f, 1.1f, 17});
    Record("standing", 1.5f);
    engine::Input::SetAxis("Vertical", -1);  // backwards, away from the parked car
    Play(1);  // into a steady walk
    Record("walking", 1.5f);
    engine::Input::SetAxis("Vertical", 0);

    auto* car = world->Find("/Town/Vehicles/Parked/Hatchback")->GetComponent<MobileInputGet>();
    ASSERT_NE(car, nullptr);
    Gm().carToDrive = car;
    Gm().EnterCar();
    ASSERT_TRUE(Gm().InTheCar);
    engine::Input::SetAxis("Vertical", 1);
    Play(2);
    Record("driving", 1.5f);
    engine::Input::SetAxis("Vertical", 0);
    Gm().ExitCar();
    Record("out of the car", 1.5f);

    auto* heli = world->Find("/Town/Helipad/Helicopter")->GetComponent<engine::HeliController>();
    ASSERT_NE(heli, nullptr);
    Gm().heliToDrive = heli;
    Gm().EnterHeli();
    ASSERT_TRUE(Gm().InTheCar);
    engine::Input::SetAxis("Vertical2", 1);
    Play(3);
    Record("flying", 1.5f);
    engine::Input::SetAxis("Vertical2", 0);
    Gm().ExitHeli();
    PutPlayer({-5.6f, 1.1f, 17});  // back in the street, out of the rotor's earshot
    Play(1);

    AudioManager& sounds = *AudioManager::Instance.Get();
    sounds.PlayGlobalAudio(engine::AudioClip::Get("pistol"));
    Record("pistol shot", 1);
    sounds.PlayGrenadeSound();
    Record("blast", 1.5f);
  }  // closing the device finishes the file
  auto wave = engine::test::ReadWave(engine::test::WaveOutputFile());
  ASSERT_TRUE(wave);
  ASSERT_EQ(moments_.size(), 7u);
  // A steady sound is measured once it has settled, a short one from its start.
  auto at = [&](size_t i) { return Stretch(*wave, moments_[i].from, moments_[i].to); };
  auto whole = [&](size_t i) { return Stretch(*wave, moments_[i].start, moments_[i].to); };

  struct Expect {
    const char* kind;
    bool steady;
  } expected[] = {{"ambience", true}, {"footstep", false}, {"engine", true}, {"ambience", true},
                  {"rotor", true},    {"gunshot", false},  {"blast", false}};
  Stretch shot = whole(5);
  for (size_t i = 0; i < moments_.size(); ++i) {
    SCOPED_TRACE(moments_[i].name);
    Stretch s = expected[i].steady ? at(i) : whole(i);
    double loudness = expected[i].steady ? s.LoudnessDb() : s.ShortLoudnessDb();
    std::cout << moments_[i].name << ": " << loudness << " dBFS, peak " << s.PeakDb() << ", step " << s.MaxStepDb()
              << ", above 16 kHz " << s.AboveDb(16000) << " dB\n";
    EXPECT_NEAR(loudness, Level(expected[i].kind), 3) << "as loud as a " << expected[i].kind << " should be";
    EXPECT_LT(s.AboveDb(16000), -50) << "sound above 16 kHz";
    if (i < 5) {  // the steady moments, from the first frame (getting in and out included): nothing as sharp as a shot
      EXPECT_LT(whole(i).PeakDb(), shot.PeakDb() - 6);
      EXPECT_LT(whole(i).MaxStepDb(), shot.MaxStepDb() - 6) << "a click";
    }
  }
  EXPECT_GE(at(2).LoudnessDb() - at(0).LoudnessDb(), 20) << "the engine over the street";
  EXPECT_GE(at(4).LoudnessDb() - at(0).LoudnessDb(), 20) << "the rotor over the street";
}

}  // namespace
}  // namespace game::test
