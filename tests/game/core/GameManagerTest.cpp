/*
 * Checks the world manager by running it in a small town built in code: wanted level and police,
 * objective marker and arrow, driving, crowd panic with its music, the wheel ride, and the
 * clean-up of dropped props. The fixture builds the player, HUD, population and audio before the
 * manager, then runs one frame. Tests call the manager directly and read the outcome from its
 * neighbours: HUD text, officer count, object states, agent speeds and the clips the null output
 * recorded. Effects that depend on time or on a component's update show only after more frames, so
 * the order of calls and frames matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/activities/FerrisWheel.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

/// A town in miniature: the player with its camera, the HUD's wanted line,
/// the population manager, the audio manager on the null output, and the
/// world manager with its marker and arrow.
class GameManagerTest : public ::testing::Test {
 protected:
  // The player must exist before the manager: nothing here assigns gm->player, and the first test
  // expects the manager to have found it by itself. The fixed seed makes random choices repeat
  // from run to run. Marker and arrow start hidden, so a test that sees them active knows
  // ActivateMarker did it.
  GameManagerTest() {
    engine::Random::Seed(7);
    player = MakePlayer();
    SceneObject* hud = world.CreateObject("Hud");
    ui = hud->AddComponent<UIManager>();
    ui->wantedText = world.CreateObject("Wanted")->AddComponent<engine::Text>();
    population = world.CreateObject("Population")->AddComponent<AIManager>();
    population->popo = engine::Template::Load("templates/people/police.json");
    audioManager = MakeAudioManager();

    SceneObject* managers = world.CreateObject("GameManager");
    gm = managers->AddComponent<GameManager>();
    arrow = world.CreateObject("WorldArrow");
    marker = world.CreateObject("WorldMarker");
    arrow->SetActive(false);
    marker->SetActive(false);
    gm->worldArrow = arrow;
    gm->worldMarker = marker;
    gm->playerArrowOffset = Vec3(0, 0, 3);
    gm->carArrowOffset = Vec3(0, 1.5f, 6);
    world.Frame(1 / 60.0f);
  }

  // Expected positions in the arrow and prop tests are worked out from this spot, (10, 0, 5). With
  // the feet at y 0, a height above the feet is also a world height.
  PlayerController* MakePlayer() {
    SceneObject* body = world.CreateObject("Player");
    body->tag = "Player";
    body->transform().SetPosition(Vec3(10, 0, 5));
    SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    eyes->transform().SetLocalPosition(Vec3(0, 1.6f, 0));
    camera = eyes->AddComponent<engine::Camera>();
    eyes->AddComponent<Look>();
    return body->AddComponent<PlayerController>();
  }

  // The source must not play on awake, or a voice could turn up in Played() that no test asked
  // for.
  AudioManager* MakeAudioManager() {
    SceneObject* o = world.CreateObject("AudioManager");
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* a = o->AddComponent<AudioManager>();
    a->blip = engine::AudioClip::Get("blip");
    a->Dun = engine::AudioClip::Get("dun");
    a->runMusic = engine::AudioClip::Get("run_music");
    return a;
  }

  /// A person tagged "PPL" standing at `pos`, off any navigation mesh.
  ManAI* MakePerson(Vec3 pos) {
    SceneObject* o = world.CreateObject("Person");
    o->tag = "PPL";
    o->transform().SetPosition(pos);
    o->AddComponent<engine::SphereCollider>();
    o->AddComponent<engine::NavAgent>();
    return o->AddComponent<ManAI>();
  }

  // Rounds to whole frames, since a plain cast could lose one to float error: 4.5 s at 1/60 is 270
  // frames.
  void Run(float seconds, float dt = 1 / 60.0f) {
    for (long n = std::lround(seconds / dt); n > 0; --n) world.Frame(dt);
  }

  // Clears the record after reading it, so a call returns only what was played since the previous
  // one. It also advances the world by one frame, which counts towards any timer under test.
  std::vector<std::string> Played() {
    world.Frame(1 / 60.0f);  // the audio system hands new voices to the output
    auto names = output().PlayedClips();
    output().ClearPlayed();
    return names;
  }

  // The cast is unchecked and holds only while the audio system runs on the null output.
  engine::NullAudioBackend& output() { return static_cast<engine::NullAudioBackend&>(audio.backend()); }

  // Members are built in order of declaration, so this one silences the log before the world and
  // the audio system below come to life.
  struct Quiet {
    Quiet() { engine::Log::SetStderr(false); }
  } quiet;
  engine::World world;
  // Declared after the world it refers to, and therefore destroyed before it.
  engine::AudioSystem audio{world};
  engine::Camera* camera = nullptr;
  PlayerController* player = nullptr;
  UIManager* ui = nullptr;
  AudioManager* audioManager = nullptr;
  GameManager* gm = nullptr;
  AIManager* population = nullptr;
  SceneObject* arrow = nullptr;
  SceneObject* marker = nullptr;
};

TEST_F(GameManagerTest, FindsThePlayerAndItsWeaponHandlerWhenCreated) {
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(gm->player, player);
  EXPECT_FALSE(gm->shooter);  // no weapon handler on this camera
}

// Five raises at two officers each give the 10. The last part lowers the count to 7 by hand, as if
// three had fallen: going from level 4 to the maximum then adds three, not the two of an ordinary
// raise, so the maximum fills up to a total.
TEST_F(GameManagerTest, WantedLevelStopsAtFiveAndSendsNoMorePolice) {
  for (int i = 0; i < 6; ++i) gm->WantedLevelUp();
  EXPECT_EQ(gm->wantedLevel, 5);
  EXPECT_EQ(ui->wantedText->text, "5/5");
  EXPECT_EQ(population->AlivePolice, 10);  // two officers each time, the sixth sends none

  gm->SetWantedLevel_Max();
  EXPECT_EQ(gm->wantedLevel, 5);
  EXPECT_EQ(population->AlivePolice, 10);

  gm->WantedLevelDown();
  EXPECT_EQ(ui->wantedText->text, "4/5");
  gm->SetWantedLevel_Max();
  EXPECT_EQ(gm->wantedLevel, 5);
  EXPECT_EQ(ui->wantedText->text, "5/5");
  EXPECT_EQ(population->AlivePolice, 10);  // topped up to ten: none more
  population->AlivePolice = 7;
  gm->WantedLevelDown();
  gm->SetWantedLevel_Max();
  EXPECT_EQ(population->AlivePolice, 10);
}

TEST_F(GameManagerTest, MarkerShowsWithABlipAndHidesWithADun) {
  gm->ActivateMarker(true);
  EXPECT_TRUE(gm->ShowMarker);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(Played(), (std::vector<std::string>{"blip"}));
  gm->ActivateMarker(false);
  EXPECT_FALSE(gm->ShowMarker);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(Played(), (std::vector<std::string>{"dun"}));
}

struct ArrowCase {
  float pitch;   // the camera's local pitch as its Euler angle reads, 0..360
  float height;  // above the player's feet
};

class ArrowHeightTest : public GameManagerTest, public ::testing::WithParamInterface<ArrowCase> {};

// The offset (0, 0, 3) turns with the player: facing +x it becomes (3, 0, 0), so x is 10 + 3 = 13
// and z stays 5. The arrow must also point at the marker, which a dot product of 1 between the
// unit vectors shows.
TEST_P(ArrowHeightTest, FollowsTheCameraPitchInFrontOfThePlayer) {
  player->transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
  marker->transform().SetPosition(Vec3(40, 3, 5));
  camera->transform().SetLocalEulerAngles(Vec3(GetParam().pitch, 0, 0));
  gm->ActivateMarker(true);
  world.Frame(1 / 60.0f);
  Vec3 at = arrow->transform().position();
  EXPECT_NEAR(at.x, 13, 1e-4f);  // 3 ahead of the player
  EXPECT_NEAR(at.y, GetParam().height, 1e-4f);
  EXPECT_NEAR(at.z, 5, 1e-4f);
  Vec3 toMarker = engine::math::Normalized(marker->transform().position() - at);
  EXPECT_NEAR(glm::dot(arrow->transform().forward(), toMarker), 1, 1e-4f);
}

// Height is 1.75 - pitch / 140 * 5, with readings above 180 taken as negative. So 70 gives 1.75 -
// 2.5 = -0.75, while 290 counts as -70 and gives 4.25. Without that wrap, 350 would put the arrow
// far below the ground instead of slightly above the level height.
INSTANTIATE_TEST_SUITE_P(Pitches, ArrowHeightTest,
                         ::testing::Values(ArrowCase{0, 1.75f},      // a level camera
                                           ArrowCase{70, -0.75f},    // looking 70 down
                                           ArrowCase{290, 4.25f},    // looking 70 up, read as 290
                                           ArrowCase{350, 1.75f + 10 / 140.0f * 5},
                                           ArrowCase{35, 1.75f - 35 / 140.0f * 5}));

TEST_F(GameManagerTest, WhileDrivingThePlayerRidesTheCarAndTheArrowHangsBeforeTheCamera) {
  SceneObject* car = world.CreateObject("Car");
  car->transform().SetPositionAndRotation(Vec3(-20, 0.5f, 40), engine::math::Euler(0, 30, 0));
  gm->carToDrive = car->AddComponent<MobileInputGet>();
  gm->InTheCar = true;
  player->object().SetActive(false);
  // The camera is a child of the player, so it would be inactive along with it if it stayed
  // attached.
  camera->object().transform().SetParent(nullptr);  // the chase camera, in the real town
  camera->object().SetActive(true);
  camera->transform().SetPositionAndRotation(Vec3(-22, 3, 34), engine::math::Euler(10, 30, 0));
  gm->ActivateMarker(true);
  world.Frame(1 / 60.0f);

  EXPECT_EQ(player->transform().position(), car->transform().position());
  // Measured from the car, 10 behind the point along z, because the player has been moved there
  // even though its object is inactive.
  EXPECT_FLOAT_EQ(gm->DistanceFromPlayer(Vec3(-20, 0.5f, 50)), 10);
  // The two parts of carArrowOffset are applied differently: 1.5 straight up in the world, 6 along
  // the camera's own forward, which here dips by 10 degrees.
  Vec3 expected = Vec3(-22, 3, 34) + Vec3(0, 1.5f, 0) + camera->transform().forward() * 6.0f;
  EXPECT_NEAR(engine::math::Distance(arrow->transform().position(), expected), 0, 1e-4f);
}

TEST_F(GameManagerTest, AScaredCrowdStartsTheRunMusicOnceInFiveSeconds) {
  std::vector<ManAI*> crowd, later;
  for (int i = 0; i < 3; ++i) crowd.push_back(MakePerson(Vec3(2.0f * i, 0, 0)));
  ManAI* far = MakePerson(Vec3(30, 0, 0));  // out of reach
  for (int i = 0; i < 2; ++i) later.push_back(MakePerson(Vec3(2.0f * i, 0, 60)));
  world.Frame(0.05f);  // a physics step puts the people into the queries
  // Fright is read from the agent's speed: walkSpeed means calm, runSpeed means scared.
  auto speed = [](ManAI* m) { return m->agent->speed; };

  gm->ScarePeople(Vec3(0), false);  // snowballs scare but bring no music
  for (ManAI* m : crowd) EXPECT_EQ(speed(m), m->runSpeed);
  EXPECT_EQ(speed(far), far->walkSpeed);
  EXPECT_TRUE(Played().empty());

  // A call that frightens nobody new must not start the lockout either, or the next one, on the
  // second group, would stay silent.
  gm->ScarePeople(Vec3(0), true);  // all of them were running already
  EXPECT_TRUE(Played().empty());
  gm->ScarePeople(Vec3(0, 0, 60), true);
  EXPECT_EQ(Played(), (std::vector<std::string>{"run_music"}));
  // Set back to walking so that the silence at 4.5 s can only come from the lockout, not from
  // people who were running already. That silent call sets them running again, hence the second
  // reset of one walker below.
  for (ManAI* m : later) m->agent->speed = m->walkSpeed;
  Run(4.5f);
  gm->ScarePeople(Vec3(0, 0, 60), true);
  EXPECT_TRUE(Played().empty());
  Run(0.6f);
  EXPECT_TRUE(gm->CanPlayRunMusic);
  later[0]->agent->speed = later[0]->walkSpeed;  // one newly frightened walker is enough
  gm->ScarePeople(Vec3(0, 0, 60), true);
  EXPECT_EQ(Played(), (std::vector<std::string>{"run_music"}));
}

TEST_F(GameManagerTest, FerrisWheelRideSwapsThePlayerForTheWheelCamera) {
  SceneObject* wheelCam = world.CreateObject("WheelCam");
  wheelCam->SetActive(false);
  gm->ferrisWheelCam = wheelCam;
  SceneObject* controls = world.CreateObject("FPSControls");
  ui->FPSControls = controls;
  // Set so that the ride has something to clear: boarding must end aiming and leave the view at
  // 60.
  player->IsAiming = true;
  // The wheel's foot is where the player stands: the HUD offers the ride.
  auto* wheel = world.CreateObject("Wheel")->AddComponent<FerrisWheel>();
  wheel->boarding = world.CreateObject("Boarding");
  wheel->boarding->transform().SetPosition(player->transform().position());
  wheel->rideBtn = world.CreateObject("RideBtn");
  wheel->leaveBtn = world.CreateObject("LeaveBtn");
  world.Frame(1 / 60.0f);
  EXPECT_TRUE(wheel->rideBtn->activeSelf());
  EXPECT_FALSE(wheel->leaveBtn->activeSelf());

  gm->RideFerrisWheel(true);
  world.Frame(1 / 60.0f);
  EXPECT_FALSE(wheel->rideBtn->activeSelf());
  EXPECT_TRUE(wheel->leaveBtn->activeSelf()) << "a rider can get off";
  EXPECT_FALSE(player->object().activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(wheelCam->activeSelf());
  EXPECT_FALSE(player->IsAiming);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);

  // Player, controls and wheel camera swap back within the call, while the two buttons follow in
  // the wheel's next update, so they are checked after a frame.
  gm->RideFerrisWheel(false);
  EXPECT_TRUE(player->object().activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(wheelCam->activeSelf());
  world.Frame(1 / 60.0f);
  EXPECT_TRUE(wheel->rideBtn->activeSelf());
  EXPECT_FALSE(wheel->leaveBtn->activeSelf());
}

TEST_F(GameManagerTest, DroppedPropsLoseTheirPhysicsOnlyOnceThePlayerIsFarAway) {
  engine::PhysicsWorld::Attach(world);
  auto prop = [&](const char* name, Vec3 at) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<engine::RigidBody>();
  };
  engine::RigidBody* nearBy = prop("Near", Vec3(20, 0, 5));  // 10 from the player
  engine::RigidBody* farOff = prop("Far", Vec3(60, 0, 5));   // 50 from the player
  engine::RigidBody* gone = prop("Gone", Vec3(0, 0, 0));
  // Order matters: the list is worked from the front. The near prop holds up the far one behind
  // it, although that one is already 50 away.
  gm->grabRbs = {gone, nearBy, farOff};
  world.Destroy(&gone->object());
  // Destruction takes effect at the end of the frame; only then does the list hold a dead
  // reference to skip.
  world.Frame(1 / 60.0f);

  gm->DestroyLastRigidBody();  // the destroyed one is skipped; the near one waits
  ASSERT_EQ(gm->grabRbs.size(), 2u);
  EXPECT_EQ(gm->grabRbs.front().Get(), nearBy);
  nearBy->transform().SetPosition(Vec3(50.5f, 0, 5));  // 40.5 away: the retry 3 s later frees it
  // 185 frames are about 3.08 s, just enough for one retry. It frees a single body, so the far
  // prop is still listed until the next call.
  for (int i = 0; i < 185; ++i) world.Frame(1 / 60.0f);
  ASSERT_EQ(gm->grabRbs.size(), 1u);
  EXPECT_EQ(gm->grabRbs.front().Get(), farOff);
  EXPECT_TRUE(world.Find("Near"));  // the prop itself stays, without its body
  EXPECT_FALSE(world.Find("Near")->GetComponent<engine::RigidBody>());
  gm->DestroyLastRigidBody();
  EXPECT_TRUE(gm->grabRbs.empty());
  gm->DestroyLastRigidBody();  // nothing left: nothing happens
}

}  // namespace
}  // namespace game
