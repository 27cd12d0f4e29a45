/*
 * Checks how JSON recipes become sampled clips, from the game's own clip file down to small
 * recipes written inline. Data runs from recipe text through AudioSynth::Render or a clip library
 * to a buffer of samples, which the tests measure with Rms, Crossings and AudioLoudness instead of
 * comparing against stored recordings. The later tests feed in broken files and entries, then
 * check the error text handed back by Find and the log lines counted through LogCapture. A capture
 * has to be opened before the call whose message it counts, and a bad file has to be written
 * before a library reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioLoudness.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

// Loudness of samples [from, to) of a clip, in seconds.
float Rms(const AudioClip& c, float from, float to) {
  auto a = static_cast<size_t>(from * static_cast<float>(c.sampleRate));
  // The end is clamped to the clip, so a range may run past it; a range left empty by that reads
  // as 0 rather than dividing by zero. At 16000 samples a second, 0.5 to 1.0 s covers samples 8000
  // to 15999.
  auto b = std::min(c.samples.size(), static_cast<size_t>(to * static_cast<float>(c.sampleRate)));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += c.samples[i] * c.samples[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// Zero crossings per second over [from, to): twice the frequency of a pure tone.
float Crossings(const AudioClip& c, float from, float to) {
  auto a = static_cast<size_t>(from * static_cast<float>(c.sampleRate));
  auto b = std::min(c.samples.size(), static_cast<size_t>(to * static_cast<float>(c.sampleRate)));
  int n = 0;
  // A sample of exactly 0 counts as positive, so touching zero from above is no crossing. A 250 Hz
  // tone changes sign about 250 times in 0.5 s, which gives 500 a second. The divisor is the
  // requested span, not the clamped one, so the range should lie inside the clip.
  for (size_t i = a + 1; i < b; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return static_cast<float>(n) / (to - from);
}

// Turns off logging to stderr, since several tests provoke messages on purpose and read them
// through LogCapture instead.
class AudioSynthTest : public ::testing::Test {
 protected:
  AudioSynthTest() { Log::SetStderr(false); }
  static std::string GameFile() { return *ContentRoot::Resolve("audio/clips.json"); }
};

TEST_F(AudioSynthTest, EveryGameClipRendersAudibleWithoutClipping) {
  AudioClipLibrary& game = AudioClipLibrary::Game();
  std::vector<std::string> names = game.Names();
  // Without a lower bound, a library that loaded nothing would pass, as the loop below would check
  // no clip.
  EXPECT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    std::string error;
    auto clip = game.Find(name, error);
    ASSERT_TRUE(clip) << error;
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 1.0f) << name;
    // An RMS of 0.01 is 40 dB below full scale; a silent render fails here even though it passes
    // the peak check.
    EXPECT_GT(Rms(*clip, 0, clip->length()), 0.01f) << name;
    EXPECT_EQ(clip->channels, 1);
  }
}

// Each clip of a kind is as loud as the table says, trimmed by its gain: a
// recipe too peaky for its kind would be played quieter than its kind.
TEST_F(AudioSynthTest, EveryGameClipOfAKindReachesItsLevel) {
  std::string error;
  auto table = AudioLoudness::LoadFile(*ContentRoot::Resolve("audio/loudness.json"), error);
  ASSERT_TRUE(table) << error;
  std::ifstream in(GameFile());
  // The last two arguments let a syntax error throw and let the file hold comments.
  const auto recipes = nlohmann::json::parse(in, nullptr, true, true).at("clips");
  int checked = 0;
  for (const auto& [name, recipe] : recipes.items()) {
    float target = 0;
    // Clips with no kind, or with a kind the table does not list, have no target to meet. The
    // count at the end makes sure that this skip does not empty the test.
    if (!recipe.contains("kind") || !table->Find(recipe["kind"].get<std::string>(), target)) continue;
    auto clip = AudioClipLibrary::Game().Find(name, error);
    ASSERT_TRUE(clip) << error;
    const bool loop = recipe.value("loop", false);
    const float db = loop ? AudioLoudness::SteadyDb(clip->samples) : AudioLoudness::ShortDb(clip->samples, clip->sampleRate);
    // Gain moves the level with it, while heardAt moves it the other way: a clip the game plays at
    // 0.25 of full volume must be rendered 12.04 dB louder to be heard at its target. Both default
    // to 1, which adds 0 dB.
    const float expected = target + 20 * std::log10(recipe.value("gain", 1.0f)) - 20 * std::log10(recipe.value("heardAt", 1.0f));
    EXPECT_NEAR(db, expected, 0.05f) << name;
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST_F(AudioSynthTest, SameRecipeGivesSameSamplesOnceAndLeavesTheGameRandomAlone) {
  // Notes the first value after the seed, then seeds again. If rendering drew from the game's
  // generator, the draw at the end would no longer match.
  Random::Seed(7);
  float expected = Random::Value();
  Random::Seed(7);
  // Two separate libraries, so that equal samples come from rendering twice and not from one
  // library's kept clip.
  AudioClipLibrary a(GameFile()), b(GameFile());
  auto first = a.Get("explosion");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->samples, b.Get("explosion")->samples);
  EXPECT_EQ(a.Get("explosion"), first);  // made once, then kept
  EXPECT_NE(a.Get("thud")->samples, a.Get("thud2")->samples);
  EXPECT_EQ(Random::Value(), expected);
}

TEST_F(AudioSynthTest, ShotIsANoisyBurstAndHornASteadyTone) {
  auto shot = AudioClip::Get("shot");
  auto horn = AudioClip::Get("horn");
  ASSERT_TRUE(shot && horn);
  // Levels are compared as ratios within one clip, so changing a recipe's overall gain does not
  // upset the test. A tenth is a drop of 20 dB.
  EXPECT_LT(Rms(*shot, 0.3f, 0.5f), 0.1f * Rms(*shot, 0, 0.05f));   // dies away
  EXPECT_GT(Rms(*horn, 0.5f, 0.7f), 0.8f * Rms(*horn, 0.05f, 0.25f));  // holds
  EXPECT_GT(Crossings(*shot, 0, 0.05f), 2 * Crossings(*horn, 0.1f, 0.3f));  // noise against a pitch
}

TEST_F(AudioSynthTest, TonesSoundAtTheirFrequenciesNotesInTurnAndSweeps) {
  std::string error;
  // The first part plays 250 Hz and then 1000 Hz for half a second each; the second glides from
  // 200 to 800 Hz over the last second. With two crossings a cycle, the notes read 500 and 2000.
  // The tolerance of 6 a second allows 3 crossings in half a second.
  auto clip = AudioSynth::Render("test", nlohmann::json::parse(R"({"length": 2, "parts": [
      {"tone": {"notes": [250, 1000]}, "every": 0.5, "length": 0.5, "env": {"attack": 0, "release": 0}},
      {"tone": {"freq": 200, "to": 800}, "start": 1, "env": {"attack": 0, "release": 0}}]})"),
                                 16000, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length(), 2);
  EXPECT_NEAR(Crossings(*clip, 0.0f, 0.5f), 500, 6);
  EXPECT_NEAR(Crossings(*clip, 0.5f, 1.0f), 2000, 6);
  EXPECT_LT(Crossings(*clip, 1.0f, 1.1f), Crossings(*clip, 1.9f, 2.0f) / 2);  // glides up two octaves
}

// A recipe of a kind comes out as loud as the table says that kind is heard:
// a loop over its whole length, a short sound over its loudest 50 ms.
TEST_F(AudioSynthTest, AKindMakesAClipAsLoudAsTheTableSays) {
  std::string error;
  auto table = AudioLoudness::FromJson(nlohmann::json::parse(R"({"kinds": {"steady": -20, "short": -12}})"), error);
  ASSERT_TRUE(table) << error;
  // The db field is the level expected after gain and heardAt: -20 + 12.04 = -7.96 dB for the
  // quarter volume case, and -20 - 6.02 = -26.02 dB for the halved gain.
  struct Case {
    const char* name;
    const char* recipe;
    float db;
  } cases[] = {
      {"a loop", R"({"length": 1, "kind": "steady", "loop": true, "parts": [{"noise": {"cutoff": 500}}]})", -20},
      {"a burst", R"({"length": 0.5, "kind": "short", "parts": [{"noise": {}, "env": {"decay": 0.1, "sustain": 0}}]})", -12},
      {"played by the game at a quarter of full volume",
       R"({"length": 1, "kind": "steady", "loop": true, "heardAt": 0.25, "parts": [{"tone": {"freq": 200}}]})", -20 + 12.04f},
      {"trimmed by its gain", R"({"length": 1, "kind": "steady", "loop": true, "gain": 0.5, "parts": [{"tone": {"freq": 200}}]})",
       -20 - 6.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto recipe = nlohmann::json::parse(c.recipe);
    auto clip = AudioSynth::Render("clip", recipe, 22050, error, table.get());
    ASSERT_TRUE(clip) << error;
    float db = recipe.value("loop", false) ? AudioLoudness::SteadyDb(clip->samples)
                                           : AudioLoudness::ShortDb(clip->samples, clip->sampleRate);
    EXPECT_NEAR(db, c.db, 0.05f);
  }
  // An unlisted kind is only a warning and still yields a clip, whereas a table with a level above
  // full scale, such as 6 dB, is refused with an error.
  LogCapture log;
  auto unknown = AudioSynth::Render("odd", nlohmann::json::parse(R"({"length": 0.2, "kind": "odd", "parts": [{"noise": {}}]})"),
                                    22050, error, table.get());
  EXPECT_TRUE(unknown) << "plays as mixed";
  EXPECT_EQ(log.Count("the kind \"odd\" is not in the loudness table"), 1);
  EXPECT_FALSE(AudioLoudness::FromJson(nlohmann::json::parse(R"({"kinds": {"loud": 6}})"), error));
  EXPECT_NE(error.find("\"loud\": a level in dB of full scale"), std::string::npos) << error;
}

// A tone that ends half a cycle in jumps where a plain clip starts over; a
// loop's end runs on into its start.
TEST_F(AudioSynthTest, ALoopStartsOverWithoutASeam) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "plain");
    // At 100.5 Hz, one second holds 100 and a half cycles. Attack and release are 0 because a fade
    // at the ends would hide the seam.
    nlohmann::json recipe = nlohmann::json::parse(R"({"length": 1, "parts": [
        {"tone": {"wave": "triangle", "freq": 100.5}, "env": {"attack": 0, "release": 0}}]})");
    recipe["loop"] = loop;
    std::string error;
    auto clip = AudioSynth::Render("hum", recipe, 22050, error);
    ASSERT_TRUE(clip) << error;
    // A triangle moves by equal steps except at its corners, so its largest inner step is a tight
    // limit for the seam.
    float inside = 0;
    for (size_t i = 1; i < clip->samples.size(); ++i)
      inside = std::max(inside, std::abs(clip->samples[i] - clip->samples[i - 1]));
    float seam = std::abs(clip->samples.front() - clip->samples.back());
    // The plain clip has to exceed the limit, which proves that this recipe has a seam for the
    // loop to remove.
    EXPECT_EQ(seam <= inside, loop) << "seam " << seam << ", largest step inside " << inside;
  }
}

class BadRecipeTest : public AudioSynthTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    auto path = TestTempPath(name);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(BadRecipeTest, BadEntriesAreToldByFileAndNameWhileGoodOnesStillPlay) {
  std::string file = Write("bad_clips.json", R"({"clips": {
      "ok": {"length": 0.1, "parts": [{"tone": {"freq": 440}}]},
      "wave": {"length": 0.1, "parts": [{"tone": {"wave": "sawtooth"}}]},
      "high": {"length": 0.1, "parts": [{"tone": {"freq": 50000}}]},
      "both": {"length": 0.1, "parts": [{"tone": {}, "noise": {}}]},
      "long": {"length": 600, "parts": [{"noise": {}}]},
      "parts": {"length": 0.1},
      "env": {"length": 0.1, "parts": [{"noise": {}, "env": {"sustain": "loud"}}]}}})");
  AudioClipLibrary library(file);
  // Pairs a clip name with a piece of its expected error. The last name is not in the file at all,
  // and its error must still say which file was searched. The limit of 11025 Hz is half of 22050
  // samples a second.
  const std::pair<const char*, const char*> cases[] = {
      {"wave", "clip \"wave\": parts[0]: tone: unknown wave \"sawtooth\""},
      {"high", "parts[0]: tone: \"freq\" must be a number from 1 to 11025"},
      {"both", "needs either \"tone\" or \"noise\""},
      {"long", "\"length\" must be a number from"},
      {"parts", "needs a list of \"parts\""},
      {"env", "parts[0]: env: \"sustain\" must be a number from 0 to 1"},
      {"nothing", "no clip \"nothing\""}};
  for (const auto& [name, message] : cases) {
    std::string error;
    EXPECT_FALSE(library.Find(name, error)) << name;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  // Find returned its errors to the caller, while Get reports through the log. The failed Find of
  // "wave" above must not use up that one message, and the second Get must not repeat it.
  LogCapture log;
  library.Get("wave");
  library.Get("wave");
  EXPECT_EQ(log.Count("unknown wave"), 1);
  EXPECT_TRUE(library.Get("ok"));
}

TEST_F(BadRecipeTest, AnUnreadableLoudnessTableIsToldOnceAndTheClipsPlayAsMixed) {
  std::string file = Write("tabled_clips.json", R"({"loudness": "no_such_table.json", "clips": {
      "a": {"length": 0.1, "kind": "ui", "parts": [{"tone": {"freq": 440}}]},
      "b": {"length": 0.1, "kind": "ui", "parts": [{"tone": {"freq": 660}}]}}})");
  AudioClipLibrary library(file);
  // Opened after the library is built, so the message has to come from the first Get, and the
  // second clip with a kind must not bring it again.
  LogCapture log;
  EXPECT_TRUE(library.Get("a"));
  EXPECT_TRUE(library.Get("b"));
  EXPECT_EQ(log.Count("the loudness table"), 1);
  EXPECT_EQ(log.Count("no_such_table.json: cannot be read"), 1);
}

TEST_F(BadRecipeTest, UnreadableFileIsToldOnceAndGivesNoClips) {
  struct Case {
    const char* file;
    const char* text;  // null: no file at all
    const char* message;
  };
  // The cases fail at different stages: text cut off midway, a number too large for a double,
  // valid JSON of the wrong shape, and a file that is not there.
  const Case cases[] = {{"broken.json", "{\"clips\": {\"shot\": ", "is not valid JSON"},
                        {"huge.json", "{\"clips\": {\"shot\": {\"volume\": 1e999}}}", "number overflow"},
                        {"shapeless.json", "[1, 2]", "needs an object \"clips\""},
                        {"absent.json", nullptr, "cannot be read"}};
  for (const Case& c : cases) {
    // With null text only the path is made and nothing is written.
    std::string file = c.text ? Write(c.file, c.text) : TestTempPath(c.file).string();
    AudioClipLibrary library(file);
    LogCapture log;
    EXPECT_FALSE(library.Get("shot"));
    EXPECT_FALSE(library.Get("horn"));
    EXPECT_TRUE(library.Names().empty());
    // Two Gets and a Names share one message. This is an ASSERT because the checks below index the
    // first line.
    ASSERT_EQ(log.Lines().size(), 1u) << c.file;
    EXPECT_NE(log.Lines()[0].find(file), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.message), std::string::npos) << log.Lines()[0];
  }
}

}  // namespace
}  // namespace engine::test
