// Things that react to the player: the radio's voices and notes, the lamp's
// switch, the ragdoll's thuds and the cassette delivered to the television.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "game/economy/ProgressManager.h"
#include "game/player/Interactable.h"
#include "game/player/RagdollCollider.h"
#include "game/player/Secret.h"
#include "tests/game/fx/FxFixture.h"

namespace game::test {
namespace {

// Adds to the FxTest world the two particle systems that the reactions move and start. Both are
// stopped first, so a system found playing was started by the code under test.
class InteractableTest : public FxTest {
 protected:
  InteractableTest() {
    MakeFx();
    fx->musicPs = Particles("MusicNotes");
    fx->dustPs = Particles("Dust");
  }

  engine::ParticleSystem* Particles(const char* name) {
    auto* ps = world.CreateObject(name)->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    return ps;
  }

  // Makes an Interactable whose voices are the named clips. With a single name the choice of voice
  // is certain, which lets a test compare the exact sound.
  Interactable* Thing(std::vector<const char*> clips) {
    auto* it = world.CreateObject("Radio")->AddComponent<Interactable>();
    for (const char* c : clips) it->voices.push_back(engine::AudioClip::Get(c));
    return it;
  }
};

TEST_F(InteractableTest, RadioPlaysOneOfItsVoicesWithNotesWhereItWasHit) {
  Interactable* radio = Thing({"hi_there", "happy_song"});
  radio->Interact({3, 1, 4});
  world.Frame(kFrame);
  auto played = Played();
  ASSERT_EQ(played.size(), 1u);
  // Which voice is picked is left open, so either one passes, but the count above allows only one
  // sound per hit.
  EXPECT_TRUE(played[0] == "hi_there" || played[0] == "happy_song") << played[0];
  EXPECT_TRUE(fx->musicPs->isPlaying());
  EXPECT_EQ(fx->musicPs->transform().position(), Vec3(3, 1, 4));
}

TEST_F(InteractableTest, LampSwitchTogglesItsLightWithAClick) {
  Interactable* lamp = Thing({"click"});
  // The radio test leaves Music as it is and gets notes; switched off here, the note particles
  // must stay still through both hits.
  lamp->Music = false;
  lamp->switchLight = true;
  lamp->thingToSwitch = world.CreateObject("Light");
  lamp->Interact({0, 0, 0});
  // The light changes within the call, before any frame has run; the sound is read after one.
  EXPECT_FALSE(lamp->thingToSwitch->activeSelf());
  world.Frame(kFrame);
  EXPECT_EQ(Played(), std::vector<std::string>{"click"});
  // With no voices left the switch must still work: the second hit turns the light back on.
  lamp->voices.clear();
  lamp->Interact({0, 0, 0});
  EXPECT_TRUE(lamp->thingToSwitch->activeSelf());
  EXPECT_FALSE(fx->musicPs->isPlaying());
}

TEST_F(InteractableTest, TheTownsPropsReactAsTheyShould) {
  engine::LogCapture log;
  auto load = [&](const char* file) {
    auto t = engine::Template::Load(file);
    EXPECT_TRUE(t) << file << ::testing::PrintToString(log.Lines());
    // A failed load is reported here and returns null, and the ASSERT below then ends the test
    // before anything is dereferenced. An ASSERT cannot be used inside this lambda because it
    // returns a value.
    return t ? t->Instantiate() : nullptr;
  };
  SceneObject* radio = load("templates/props/radio.json");
  SceneObject* lamp = load("templates/props/lamp.json");
  SceneObject* cassette = load("templates/props/cassette.json");
  ASSERT_TRUE(radio && lamp && cassette);
  EXPECT_EQ(radio->tag, "Act");
  EXPECT_EQ(lamp->tag, "Act");
  EXPECT_EQ(cassette->tag, "Phzx");  // it is carried like any loose prop
  EXPECT_TRUE(cassette->GetComponent<Secret>());

  radio->GetComponent<Interactable>()->Interact({0, 1, 0});
  world.Frame(kFrame);
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_TRUE(fx->musicPs->isPlaying());
  lamp->GetComponent<Interactable>()->Interact({0, 3, 0});
  world.Frame(kFrame);
  EXPECT_FALSE(lamp->transform().Find("Bulb")->object().activeSelf());
  // Only the click is listed: the radio's voice, already read above, does not come back.
  EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

// Adds physics to the world, since these reactions start from bodies touching rather than from a
// call to Interact.
class ContactTest : public InteractableTest {
 protected:
  ContactTest() { engine::PhysicsWorld::Attach(world); }

  SceneObject* Box(const char* name, Vec3 pos, bool trigger = false) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<engine::BoxCollider>()->isTrigger = trigger;
    return o;
  }
};

TEST_F(ContactTest, RagdollLimbThudsAndRaisesDustOnEveryLanding) {
  // Every entry is the same clip, so whichever hit sound is picked, its name is known.
  for (int i = 0; i < 4; ++i) sound->carManHits.push_back(engine::AudioClip::Get("punch"));
  // One unit thick and centred at -0.5, so its top is at y = 0, which is where the dust is
  // expected below. The limb's lower face starts at 0.5.
  Box("Ground", {0, -0.5f, 0})->transform().SetLocalScale({20, 1, 20});
  SceneObject* limb = Box("Shin", {0, 1, 0});
  limb->AddComponent<engine::RigidBody>();
  auto* limbAudio = limb->AddComponent<engine::AudioSource>();
  // Otherwise the source could sound by itself, without a landing.
  limbAudio->playOnAwake = false;
  limb->AddComponent<RagdollCollider>()->aud = limbAudio;
  Run(1.0f);
  EXPECT_TRUE(fx->dustPs->isPlaying());
  EXPECT_NEAR(fx->dustPs->transform().position().y, 0, 0.1f);
  auto played = Played();
  EXPECT_FALSE(played.empty());
  EXPECT_EQ(played[0], "punch");
}

TEST_F(ContactTest, CassetteDroppedIntoTheTelevisionTurnsItsPictureOn) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/cassette-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  engine::Paths::SetDataDir(dir);  // the find is recorded as a usage event there
  world.CreateObject("Progress")->AddComponent<ProgressManager>();
  // A trigger, so cassettes fall into it instead of landing on top.
  SceneObject* tv = Box("Television", {0, 0, 0}, true);
  tv->tag = "Tv";
  SceneObject* picture = world.CreateObject("Picture");
  picture->transform().SetParent(&tv->transform(), false);
  picture->SetActive(false);
  auto deliver = [&](Vec3 from) {
    SceneObject* cassette = Box("Cassette", from);
    cassette->transform().SetLocalScale(Vec3(0.2f));
    cassette->AddComponent<engine::RigidBody>();
    cassette->AddComponent<Secret>();
    // A Ref turns false once its object is destroyed, so the test can ask about a cassette that is
    // gone; a plain pointer would dangle.
    return engine::Ref<SceneObject>(cassette);
  };
  engine::Ref<SceneObject> first = deliver({0, 3, 0});
  engine::Ref<SceneObject> elsewhere = deliver({10, 3, 0});  // falls past the television
  engine::LogCapture cap;
  // The cassette's lower face starts at 2.9 and the television's top is at 0.5, a fall of 2.4
  // units that takes about 0.7 s under ordinary gravity.
  Run(1.0f);
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_FALSE(first);
  EXPECT_TRUE(elsewhere);
  EXPECT_TRUE(cap.Contains("Cassette Found"));
  // A second cassette is used up as well, but the picture stays on: delivery switches it on and
  // does not toggle it.
  engine::Ref<SceneObject> second = deliver({0, 3, 0});
  Run(1.0f);
  EXPECT_FALSE(second);
  EXPECT_TRUE(picture->activeSelf());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
