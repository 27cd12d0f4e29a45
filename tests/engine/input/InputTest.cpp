/*
 * Feeds the shared Input state as a platform layer would, then reads it back the way game code
 * does. Setters only queue: what they are given becomes visible at the next Frame(), so most tests
 * are runs of feeding, starting a frame and checking. Input is global, and the fixture resets it
 * before and after a test, so a test must itself register the buttons and joystick axes it uses.
 * The key name tests work without the fixture because they only look names up.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "tests/engine/input/InputFixture.h"

namespace engine::test {
namespace {

using ButtonInputTest = InputTest;

// The four frames are press, hold, release and rest. GetButtonDown holds only in the first and
// GetButtonUp only in the third, while GetButton covers the first two.
TEST_F(ButtonInputTest, ButtonEdgesLastOneFrame) {
  Input::RegisterJoystickKit();
  Input::SetButton("Jump", true);
  EXPECT_FALSE(Input::GetButton("Jump")) << "fed input waits for the next frame";
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  Input::SetButton("Jump", false);
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  Frame();
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

// A button plays at most one change per frame, so the release queued behind the press waits for
// the second frame. Applied together, the two would cancel out, and code that polls once per frame
// would never see the press.
TEST_F(ButtonInputTest, PressAndReleaseBetweenTwoFramesIsNotLost) {
  Input::RegisterButton("Fire");
  Input::SetButton("Fire", true);
  Input::SetButton("Fire", false);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  EXPECT_FALSE(Input::GetButtonUp("Fire"));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  EXPECT_FALSE(Input::GetButton("Fire"));
}

// An edge comes from a change of state, not from a call: the second press finds the button already
// down, so it changes nothing.
TEST_F(ButtonInputTest, RepeatedPressesDoNotMakeNewEdges) {
  Input::RegisterButton("Fire");
  Input::SetButton("Fire", true);
  Frame();
  Input::SetButton("Fire", true);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire"));
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
}

// Values outside -1 to 1 are cut to the nearest end: -3 reads as -1 and 7 as 1, while 0.25 passes
// unchanged, which is why exact comparison works here.
TEST_F(ButtonInputTest, AxesAreClampedAndTakeTheirValueAtTheFrameStart) {
  Input::RegisterJoystickKit();
  Input::SetAxis("Horizontal", 0.25f);
  Input::SetAxis("Vertical", -3.0f);
  Input::SetAxis("Horizontal2", 7.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
  EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal2"), 1.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f) << "an axis holds its value";
}

TEST_F(ButtonInputTest, JoystickKitRegistersItsNames) {
  Input::RegisterJoystickKit();
  for (const char* axis :
       {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3"})
    EXPECT_TRUE(Input::IsAxisRegistered(axis)) << axis;
  EXPECT_TRUE(Input::IsButtonRegistered("Jump"));
  // Buttons and axes are separate sets of names, so registering a button must not make an axis of
  // the same name.
  EXPECT_FALSE(Input::IsAxisRegistered("Jump"));
}

// Nothing is registered here, so even the joystick kit's names count as unknown. Three rounds of
// four bad reads and one bad write use only four different names, hence four log lines.
TEST_F(ButtonInputTest, UnknownNamesReadNeutralAndAreLoggedOncePerName) {
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetKey("spacebar"));
    // Writing to an unknown axis shares the once-per-name rule with reading it, so this adds no
    // second line for 'Horizontal'.
    Input::SetAxis("Horizontal", 1.0f);
  }
  EXPECT_EQ(log.Count("'Horizontal'"), 1);
  EXPECT_EQ(log.Count("'Steer'"), 1);
  EXPECT_EQ(log.Count("'Jump'"), 1);
  EXPECT_EQ(log.Count("'spacebar'"), 1);
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(ButtonInputTest, ResetForgetsStateAndRegistrations) {
  Input::RegisterJoystickKit();
  Input::SetAxis("Horizontal", 1.0f);
  Input::SetKey(Key::W, true);
  Input::TouchDown(0, 1, 1);
  // The frame makes the axis, key and touch live, so Reset has current state to clear as well as
  // registrations.
  Frame();
  Input::Reset();
  EXPECT_FALSE(Input::IsAxisRegistered("Horizontal"));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::TouchCount(), 0);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::W)) << "fed events are forgotten too";
}

using KeyInputTest = InputTest;

// One TapKey call queues both the press and the release, and they are spread over two frames like
// a fast button press.
TEST_F(KeyInputTest, TapKeyGoesDownNextFrameAndUpTheFrameAfter) {
  Input::TapKey(Key::F);
  EXPECT_FALSE(Input::GetKey(Key::F));
  Frame();
  // The text form and the enum value reach the same key state, and the tests mix them freely.
  EXPECT_TRUE(Input::GetKeyDown("f"));
  EXPECT_TRUE(Input::GetKey(Key::F));
  EXPECT_TRUE(Input::AnyKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::F));
  EXPECT_FALSE(Input::GetKey(Key::F));
  EXPECT_FALSE(Input::AnyKeyDown());
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::F));
}

TEST_F(KeyInputTest, KeysHoldUntilReleased) {
  Input::SetKey(Key::Escape, true);
  Frame();
  // A frame without new events keeps the key held but ends its Down edge.
  Frame();
  EXPECT_TRUE(Input::GetKey("Escape"));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  Input::SetKey(Key::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
}

// The 200 queued changes would take 200 frames to play one by one, leaving the game clicking long
// after the stall. The backlog must therefore be cut short.
TEST_F(KeyInputTest, BurstOfClicksDuringAStallReplaysBoundedly) {
  for (int i = 0; i < 100; ++i) {
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
  }
  int frames = 0;
  do {
    // A replayed click shows as held in one frame and as Up in the next, so the loop ends at the
    // first idle frame. Eight clicks, for example, take 16 frames plus that idle one, which makes
    // 17. The cap of 1000 keeps the loop finite if the button sticks.
    Frame();
  } while (++frames < 1000 && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)));
  EXPECT_LE(frames, 17);
  // Whatever part of the burst is dropped, the last state must be the released one.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(KeyNames, LookupIgnoresCaseSpacesAndUnderscores) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  // Several names may lead to one key, as "enter" and "return" do. Names that merely look right,
  // such as "f13" and "mouse9", must give no key instead of a near match.
  const Case cases[] = {
      {"space", Key::Space},        {"SPACE", Key::Space},     {"Left Shift", Key::LeftShift},
      {"left_shift", Key::LeftShift}, {"F11", Key::F11},       {"mouse0", Key::Mouse0},
      {"enter", Key::Return},       {"return", Key::Return},   {"esc", Key::Escape},
      {"7", Key::Alpha7},           {"up", Key::Up},           {"", std::nullopt},
      {"spacebar", std::nullopt},   {"f13", std::nullopt},     {"mouse9", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

// Walks the keys by number, so each value from 0 to kKeyCount - 1 needs a name, and no two keys
// may share one: the lookup would then return the wrong key for one of them.
TEST(KeyNames, EveryKeyHasANameThatFindsIt) {
  for (int i = 0; i < kKeyCount; ++i) {
    auto key = static_cast<Key>(i);
    ASSERT_FALSE(KeyName(key).empty()) << "key " << i;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
}

using MouseInputTest = InputTest;

// Movements fed before a frame are summed: 3 + 2 = 5 and -1 + 4 = 3. Unlike the joystick axes they
// are not cut to 1, and they fall back to 0 in the next frame while the position stays.
TEST_F(MouseInputTest, MovementReachesTheMouseAxesForOneFrame) {
  Input::AddMouseDelta({3, -1});
  Input::AddMouseDelta({2, 4});
  Input::SetMousePosition({100, 50});
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 3.0f);
  EXPECT_EQ(Input::MousePosition(), Vec2(100, 50));
  EXPECT_TRUE(Input::IsAxisRegistered("Mouse X"));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::MousePosition(), Vec2(100, 50));
}

TEST_F(MouseInputTest, MouseButtonsAreTheMouseKeys) {
  Input::SetMouseButton(1, true);
  Input::SetMouseButton(7, true);  // no such button: ignored
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(Key::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
}

using AccelerationTest = InputTest;

TEST_F(AccelerationTest, ReadsFaceUpUntilTiltedAndTiltsAtTheNextFrame) {
  EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, -1));
  Input::SetAcceleration({0.5f, 0, -0.8f});
  EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, -1));
  Frame();
  EXPECT_EQ(Input::Acceleration(), Vec3(0.5f, 0, -0.8f));
  Input::Reset();
  // Reset brings back the resting value at once, without waiting for a frame.
  EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine::test
