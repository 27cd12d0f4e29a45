/*
 * Checks how the audio manager picks and plays clips. The first two tests fill the fixture
 * manager's lists by hand and read the choice from the returned clip or from the null output's
 * record, which they look at after running a frame. The last test instead loads the managers
 * template, checks its references and clips, then runs the copy to see the clock, the ambience and
 * an explosion work together.
 */
#include "FxFixture.h"

#include <functional>
#include <set>

#include "engine/content/Template.h"
#include "engine/particles/ParticleSystem.h"

namespace game::test {
namespace {

using Clips = AudioManager::Clips;

class AudioManagerTest : public FxTest {
 protected:
  static Clips Named(std::initializer_list<const char*> names) {
    Clips clips;
    for (const char* n : names) clips.push_back(engine::AudioClip::Get(n));
    return clips;
  }

  // Repeats collapse in the set, so the result shows which clips can come up, not how often. An
  // empty pick is kept as "none" and so fails a comparison with real names.
  static std::set<std::string> Draw(int times, const std::function<AudioManager::Clip()>& pick) {
    std::set<std::string> seen;
    for (int i = 0; i < times; ++i) {
      auto clip = pick();
      seen.insert(clip ? clip->name : "none");
    }
    return seen;
  }
};

// The fixture seeds the random generator, so the 200 draws come out alike on each run. The last
// car-man clip is left out of the thuds while there are others, yet a list of one still gives its
// single entry.
TEST_F(AudioManagerTest, RandomPicksCoverTheirListsAndThudsLeaveOutTheLast) {
  sound->carManHits = Named({"thud", "thud2", "car_hit"});
  sound->manScream = Named({"scream", "scream2", "scream3"});
  EXPECT_EQ(Draw(200, [&] { return sound->GetRandomThud(); }), (std::set<std::string>{"thud", "thud2"}));
  EXPECT_EQ(Draw(200, [&] { return sound->GetRandomScream(); }),
            (std::set<std::string>{"scream", "scream2", "scream3"}));

  sound->carManHits = Named({"thud"});
  EXPECT_EQ(sound->GetRandomThud()->name, "thud");
  sound->carManHits.clear();
  EXPECT_FALSE(sound->GetRandomThud());
  EXPECT_FALSE(sound->GetRandomFromArray({}));
  sound->PlayRandomCarAHit();  // nothing to play, nothing breaks
}

// Three play calls leave two records, because the null clip adds none. The size is asserted first
// since the lines below index the list.
TEST_F(AudioManagerTest, GlobalSoundsPlayOnceOnTheManagersOwnSource) {
  sound->grenadeSound = engine::AudioClip::Get("explosion");
  sound->carManHits = Named({"thud", "car_hit"});
  sound->PlayGrenadeSound();
  sound->PlayRandomSpooky();
  sound->PlayGlobalAudio(nullptr);
  world.Frame(kFrame);
  auto played = output().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "explosion");
  EXPECT_TRUE(played[0].oneShot);
  // A match at position 0 makes this a prefix test, so whichever of spooky, spooky2 and spooky3
  // was drawn passes.
  EXPECT_EQ(played[1].clip.rfind("spooky", 0), 0u);
}

// The capture starts before the load, so warnings from loading, instantiating and the later frames
// fail the test alike. The fixture already has an audio manager, so Instance must have moved on to
// the copy's.
TEST_F(AudioManagerTest, TheManagersTemplateWiresEveryEffectAndClip) {
  engine::LogCapture log;
  auto managers = engine::Template::Load("templates/town/managers.json");
  ASSERT_TRUE(managers) << ::testing::PrintToString(log.Lines());
  SceneObject* copy = managers->Instantiate();
  ASSERT_TRUE(copy);
  auto* gm = copy->GetComponentInChildren<GameManager>();
  auto* fxm = copy->GetComponentInChildren<FxManager>();
  auto* am = copy->GetComponentInChildren<AudioManager>();
  ASSERT_TRUE(gm && fxm && am);
  EXPECT_EQ(FxManager::Instance, fxm);
  EXPECT_EQ(AudioManager::Instance, am);

  for (const auto& ps : {fxm->hitPs, fxm->snowHitPs, fxm->bloodPs, fxm->explosionPs, fxm->carSpawnPs, fxm->musicPs,
                         fxm->fencePs, fxm->treePs, fxm->dustPs, fxm->starPs, fxm->snowPs})
    EXPECT_TRUE(ps);
  EXPECT_TRUE(fxm->skidPs && fxm->myMixer && fxm->anim && fxm->helicopter && fxm->treeMat && fxm->skyMat);
  ASSERT_EQ(fxm->spinners.size(), 1u);
  EXPECT_EQ(fxm->spinners[0].obj->name, "Rotor");
  EXPECT_TRUE(gm->worldArrow && gm->worldMarker);

  for (const auto& clip : {am->grenadeSound, am->slap, am->punch, am->woosh, am->DigiButton, am->shoot, am->wasted,
                           am->hiThere, am->happySong, am->shockSound, am->runMusic, am->cash, am->orderSound,
                           am->shutter, am->tick, am->rocketLaunch, am->throwSound, am->Dun, am->cycleJump, am->door,
                           am->golfHit, am->jumpScare, am->thunder, am->blip, am->plane})
    EXPECT_TRUE(clip);
  for (const Clips* list : {&am->manScream, &am->fearSounds, &am->carManHits, &am->collisionHits, &am->spookySounds,
                            &am->horns}) {
    EXPECT_GE(list->size(), 3u);
    for (const auto& clip : *list) EXPECT_TRUE(clip && !clip->samples.empty());
  }
  EXPECT_TRUE(am->aud && am->dayAmb && am->nightAmb && am->driftMusic);

  Run(0.5f);
  // Half a second moves the clock by under 0.01 hours, well inside the tolerance.
  EXPECT_NEAR(fxm->MyTime, 9.6f, 0.05f);
  EXPECT_FLOAT_EQ(am->dayAmb->volume, 0.05f);
  fxm->PlayExplposionPs(Vec3(0, 1, 0));
  world.Frame(kFrame);
  EXPECT_TRUE(fxm->explosionPs->isPlaying());
  for (const std::string& line : log.Lines()) {
    EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace game::test
