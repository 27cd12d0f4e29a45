// The windowed input path on the real HUD and player: SDL events pushed into
// SDL's own queue (the dummy video driver needs no display), polled and fed
// through the desktop's input source, the input state and the UI's event
// system, as the game's window does every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/content/ContentRoot.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/economy/MyPlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Look.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "TestTempPath.h"

namespace game::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1 / 60.0f;
// The centre of the "武器 ▶" button in window pixels (top-left origin): the
// weapon buttons are laid out from the bottom-right corner.
constexpr int kNextWeaponX = kWidth - 105, kNextWeaponY = kHeight - 445;

class WindowInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    sdlReady = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    if (!sdlReady) GTEST_SKIP() << "SDL's dummy video driver: " << SDL_GetError();
    engine::Log::SetStderr(false);
    engine::Random::Seed(3);
    engine::Input::Reset();
    prefsFile = TestTempPath("window_input_prefs");
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    engine::Prefs::SetInt(MyPlayerPrefs::SessionCount, 1);  // no tutorial over the controls
    engine::Screen::SetSize(kWidth, kHeight);
    source.SetWindowSize(kWidth, kHeight);
    engine::PhysicsWorld::Attach(world);
    engine::Template::Load("templates/player/player.json")->Instantiate();
    engine::Template::Load("templates/hud/hud.json")->Instantiate();
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    shooter = GameManager::Instance->shooter;
    ASSERT_TRUE(shooter);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frames(2);
  }

  void TearDown() override {
    engine::Input::Reset();
    engine::Prefs::Reset();
    std::filesystem::remove(prefsFile);
  }

  /// Frames as the window runs them: poll SDL's queue, then the frame.
  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) source.Handle(e);
      engine::Input::BeginFrame(kFrame);
      world.Frame(kFrame);
    }
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void MouseMove(int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    Push(e);
  }
  static void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button, e.button.x = x, e.button.y = y, e.button.clicks = 1;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  static void Finger(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1, e.tfinger.fingerId = 7;
    e.tfinger.x = static_cast<float>(x) / kWidth, e.tfinger.y = static_cast<float>(y) / kHeight;
    Push(e);
  }
  static void Key(SDL_Scancode code) {
    SDL_Event e{};
    e.key.keysym.scancode = code;
    e.type = SDL_KEYDOWN;
    Push(e);
    e.type = SDL_KEYUP;
    Push(e);
  }
  static void Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    Push(e);
  }

  Weapon* Current() const { return shooter->CurrentGun.Get(); }
  Weapon* Gun(int i) const { return shooter->Guns[static_cast<size_t>(i)].Get(); }
  /// The place of a weapon in the handler's list, by its rig's name.
  int Place(const std::string& rig) const {
    for (size_t k = 0; k < shooter->Guns.size(); ++k)
      if (shooter->Guns[k] && shooter->Guns[k]->object().name == rig) return static_cast<int>(k);
    ADD_FAILURE() << "no weapon " << rig;
    return 0;
  }

  static inline bool sdlReady = false;
  std::filesystem::path prefsFile;
  engine::SdlInput source;
  engine::World world;
  engine::UiEventSystem ui{world};
  engine::AnimationSystem animation{world};
  Shooter* shooter = nullptr;
};

// The hands and the grenades are open from the start, every gun locked: one
// step either way goes between the two open ones.
TEST_F(WindowInputTest, EveryKindOfPressOnTheNextWeaponButtonStepsOnce) {
  const struct {
    const char* name;
    std::function<void()> press;
  } presses[] = {
      {"a quick click",
       [] {
         MouseMove(kNextWeaponX, kNextWeaponY);
         MouseButton(kNextWeaponX, kNextWeaponY, true);
         MouseButton(kNextWeaponX, kNextWeaponY, false);
       }},
      {"a slow press and release",
       [this] {
         MouseMove(kNextWeaponX, kNextWeaponY);
         MouseButton(kNextWeaponX, kNextWeaponY, true);
         Frames(30);
         MouseButton(kNextWeaponX, kNextWeaponY, false);
       }},
      {"a finger's tap",
       [] {
         Finger(SDL_FINGERDOWN, kNextWeaponX, kNextWeaponY);
         Finger(SDL_FINGERUP, kNextWeaponX, kNextWeaponY);
       }},
  };
  ASSERT_EQ(Current(), Gun(0));
  for (const auto& p : presses) {
    Weapon* before = Current();
    p.press();
    Frames(3);
    EXPECT_NE(Current(), before) << p.name;
    EXPECT_TRUE(Current() == Gun(0) || Current() == Gun(Place("Grenade_Rig"))) << p.name;
  }
}

TEST_F(WindowInputTest, HeldControlsHoldWhileTheMouseIsDownOnThem) {
  const int jumpX = kWidth / 2 - 70, jumpY = kHeight - 95;  // as the HUD lays it out
  ASSERT_TRUE(engine::Input::IsButtonRegistered("Jump"));
  MouseMove(jumpX, jumpY);
  MouseButton(jumpX, jumpY, true);
  Frames(5);
  EXPECT_TRUE(engine::Input::GetButton("Jump"));
  MouseButton(jumpX, jumpY, false);
  Frames(2);
  EXPECT_FALSE(engine::Input::GetButton("Jump"));
}

TEST_F(WindowInputTest, NumberKeysQAndEAndTheWheelPickWeapons) {
  const int pistol = Place("Pistol_Rig"), launcher = Place("Launcher_Rig"), grenade = Place("Grenade_Rig");
  ASSERT_LT(grenade, 8);  // within the number keys
  Gun(pistol)->IsLocked = false;  // the pistol bought
  ASSERT_TRUE(Gun(launcher)->IsLocked);
  auto number = [](int place) { return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + place); };
  const struct {
    std::function<void()> input;
    int expected;
  } steps[] = {
      {[&] { Key(number(pistol)); }, pistol},   {[&] { Key(number(launcher)); }, pistol},  // the launcher is locked
      {[&] { Key(number(grenade)); }, grenade}, {[] { Key(SDL_SCANCODE_E); }, 0},          // wraps round
      {[] { Key(SDL_SCANCODE_Q); }, grenade},   {[] { Wheel(-1); }, 0},
      {[] { Wheel(-1); }, pistol},              {[] { Wheel(1); }, 0},
      {[] { Key(SDL_SCANCODE_9); }, 0},  // no ninth weapon
  };
  int n = 0;
  for (const auto& s : steps) {
    s.input();
    Frames(2);
    EXPECT_EQ(Current(), Gun(s.expected)) << "step " << n;
    ++n;
  }
}

TEST_F(WindowInputTest, MouseLookHoldsThePointerAndTurnsAFullCircleInAComfortableSweep) {
  auto* look = world.FindObjectOfType<Look>();
  auto* mouseLook = world.FindObjectOfType<MouseLook>();
  ASSERT_TRUE(look && mouseLook);
  Key(SDL_SCANCODE_V);
  Frames(1);
  EXPECT_TRUE(engine::Input::CursorLocked());
  float yaw = look->yaw;
  // A sweep of a few hand-widths, in small moves as a mouse reports them.
  for (int k = 0; k < 90; ++k) MouseMove(0, 0, 10, 0);
  Frames(1);
  const float degreesPerPixel = (look->yaw - yaw) / 900;
  EXPECT_GT(degreesPerPixel * 900, 300);  // most of a turn in 900 pixels
  EXPECT_LT(degreesPerPixel * 900, 500);
  // A held pointer clicks no button.
  Weapon* before = Current();
  MouseButton(kNextWeaponX, kNextWeaponY, true);
  MouseButton(kNextWeaponX, kNextWeaponY, false);
  Frames(2);
  EXPECT_EQ(Current(), before);
  // Escape lets it go.
  Key(SDL_SCANCODE_ESCAPE);
  Frames(1);
  EXPECT_FALSE(engine::Input::CursorLocked());
  EXPECT_FALSE(mouseLook->IsHeld);
}

// Paused on the death screen, the pause screen lies over it and its continue
// button takes the click, and the saved banner shows over both.
TEST_F(WindowInputTest, PausedOnTheDeathScreenContinueGoesOnAndTheSavedBannerShows) {
  const int continueX = kWidth / 2 - 150, continueY = kHeight / 2 + 110;  // as the pause screen lays it out
  GameManager::Instance->player->TakeDamage(150);
  Frames(30);
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.33f);
  Key(SDL_SCANCODE_ESCAPE);
  Frames(30);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  MouseMove(continueX, continueY);
  MouseButton(continueX, continueY, true);
  MouseButton(continueX, continueY, false);
  Frames(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.33f) << "the death goes on to its restart";

  Key(SDL_SCANCODE_ESCAPE);
  Frames(30);
  UIManager::Instance->ShowMessage();  // the pause screen's save
  Frames(30);
  engine::SceneObject* banner = world.Find("HUD/SavedMsg");
  engine::SceneObject* title = world.Find("HUD/PausePanel/Label");
  ASSERT_TRUE(banner && title);
  EXPECT_GT(banner->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
  auto index = [](engine::SceneObject* o) { return o->transform().GetSiblingIndex(); };
  EXPECT_GT(index(banner), index(world.Find("HUD/PausePanel")));
  EXPECT_GT(index(world.Find("HUD/PausePanel")), index(world.Find("HUD/GameOverPanel")));
  auto b = engine::RectTransform::Ensure(*banner).GetWorldCorners();
  auto t = engine::RectTransform::Ensure(*title).GetWorldCorners();
  EXPECT_TRUE(b[0].y >= t[2].y || t[0].y >= b[2].y) << "the banner lies clear of the pause title";
}

// Walking with W held for ten seconds, the pointer resting over the look
// area and mouse look off, the view keeps its heading.
TEST_F(WindowInputTest, HoldingWalkWithTheMouseAtRestKeepsTheHeading) {
  auto* look = world.FindObjectOfType<Look>();
  ASSERT_TRUE(look);
  engine::Transform& body = *look->transform().parent();
  engine::SceneObject* floor = world.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
  float start = body.eulerAngles().y;
  auto bindings = std::make_shared<engine::InputBindings>();
  auto file = engine::ContentRoot::Resolve("input/bindings.json");
  ASSERT_TRUE(file && bindings->LoadFile(*file));
  engine::Input::SetBindings(bindings);
  MouseMove(kWidth / 2, kHeight / 2);
  SDL_Event w{};
  w.type = SDL_KEYDOWN;
  w.key.keysym.scancode = SDL_SCANCODE_W;
  Push(w);
  Frames(600);
  EXPECT_GT(engine::Input::GetAxis("Vertical"), 0.5f);
  EXPECT_LT(std::abs(engine::math::DeltaAngle(start, body.eulerAngles().y)), 1.0f);
  EXPECT_GT(body.position().z, 20);  // walked all the while
  w.type = SDL_KEYUP;
  Push(w);
  Frames(2);

  engine::Input::SetBindings(nullptr);
}

}  // namespace
}  // namespace game::test
