/*
 * Builds SDL events by hand, passes them to SdlInput::Handle and checks what the game reads from
 * Input, so no real window or device is needed. The window size set in SetUp, or by a later size
 * event, decides both how y is flipped and where the look area begins. Events handled between two
 * frames show up together once Frame is called. Tests therefore send events, call Frame and then
 * check, and use a further frame wherever a press and its release must be seen apart.
 */
#include "engine/input/SdlInput.h"

#include <gtest/gtest.h>

#include "engine/input/InputBindings.h"
#include "tests/engine/input/InputFixture.h"

namespace engine::test {
namespace {

// Divides evenly by three, so the border of the look area falls exactly on x = 300.
constexpr int kWidth = 900;
constexpr int kHeight = 600;

class SdlInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Must be set before the first pointer or finger event, since positions are worked out from
    // it.
    source_.SetWindowSize(kWidth, kHeight);
  }

  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    source_.Handle(e);
  }
  // The value in which tells a real mouse from the mouse events SDL makes up for touches, which
  // carry SDL_TOUCH_MOUSEID.
  void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT,
                   Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    source_.Handle(e);
  }
  void MouseMove(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    source_.Handle(e);
  }
  // Takes x and y as SDL gives them for fingers, as fractions of the window from 0 to 1 and not in
  // pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    source_.Handle(e);
  }
  void Window(SDL_WindowEventID id, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = w;
    e.window.data2 = h;
    source_.Handle(e);
  }
  void Controller(Uint32 type, int control, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the type decides which member may be filled: caxis for motion,
    // cbutton for buttons.
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.axis = static_cast<Uint8>(control);
      e.caxis.value = value;
    } else {
      e.cbutton.button = static_cast<Uint8>(control);
    }
    source_.Handle(e);
  }

  SdlInput source_;
};

TEST_F(SdlInputTest, KeysMapByTheirPlaceOnTheKeyboard) {
  struct Case {
    SDL_Scancode code;
    // Needs the engine:: prefix because the fixture's helper Key hides the type's name. Key::W
    // still works, since lookup before :: passes over functions.
    engine::Key key;
  };
  // SDL's scancodes run from 1 to 9 with 0 after them, so both ends of the digits and 0 itself are
  // checked. The keypad's Enter shares Return with the main one.
  for (const Case& c : {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z},
                        Case{SDL_SCANCODE_0, Key::Alpha0}, Case{SDL_SCANCODE_1, Key::Alpha1},
                        Case{SDL_SCANCODE_9, Key::Alpha9}, Case{SDL_SCANCODE_SPACE, Key::Space},
                        Case{SDL_SCANCODE_KP_ENTER, Key::Return}, Case{SDL_SCANCODE_F11, Key::F11},
                        Case{SDL_SCANCODE_LEFT, Key::Left}, Case{SDL_SCANCODE_RSHIFT, Key::RightShift},
                        Case{SDL_SCANCODE_APOSTROPHE, Key::Quote}}) {
    EXPECT_EQ(SdlInput::KeyFromScancode(c.code), c.key) << KeyName(c.key);
  }
  EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_PRINTSCREEN), std::nullopt);

  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  Key(SDL_SCANCODE_W, true, /*repeat=*/true);  // auto-repeat is no new press
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  Key(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
}

TEST_F(SdlInputTest, WithoutASensorBoundKeysTiltThePhone) {
  auto bindings = std::make_shared<InputBindings>();
  bindings->BindAxis("Tilt X", {Key::X}, {Key::Z});
  bindings->BindAxis("Tilt Y", {Key::R}, {Key::F});
  Input::SetBindings(bindings);
  ASSERT_FALSE(source_.HasAccelerometer());

  source_.FeedTiltFromKeys();
  Frame();
  EXPECT_NEAR(Input::Acceleration().z, -1.0f, 1e-5f);  // flat, face up

  // Two frames are needed: the first makes the key count as held, which FeedTiltFromKeys reads,
  // and the second makes the fed acceleration visible.
  Key(SDL_SCANCODE_X, true);
  Frame();
  source_.FeedTiltFromKeys();
  Frame();
  Vec3 a = Input::Acceleration();
  EXPECT_GT(a.x, 0.4f);
  EXPECT_NEAR(a.y, 0.0f, 1e-5f);
  EXPECT_LT(a.z, -0.8f);
  // Tilting turns gravity without changing its length. A tilt of 30 degrees, for instance, would
  // give x 0.5 and z about -0.87.
  EXPECT_NEAR(glm::length(a), 1.0f, 1e-4f);
  Input::SetBindings(nullptr);
}

TEST_F(SdlInputTest, MousePositionsAreFlippedToTheBottomLeftOrigin) {
  MouseMove(10, 0, 4, 3);  // top row; moved right and down
  Frame();
  // SDL counts rows from the top, so row 0 becomes 600 - 1 - 0 = 599. Movement is flipped as well:
  // 3 down reads as -3.
  EXPECT_EQ(Input::MousePosition(), Vec2(10, kHeight - 1));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 4.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), -3.0f);
  MouseButton(20, kHeight - 1, true, SDL_BUTTON_RIGHT);
  Frame();
  // No motion event was sent, so the press itself has to carry the pointer to its place.
  EXPECT_EQ(Input::MousePosition(), Vec2(20, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::TouchCount(), 0);  // only the left button drags the view
}

// The look area is everything right of the first third of the window.
TEST_F(SdlInputTest, LeftDragOnTheRightTwoThirdsIsATouch) {
  MouseButton(kWidth / 3, 100, true);  // on the border: still the joystick's third
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  MouseMove(kWidth / 3 + 50, 100, 50, 0);
  MouseButton(kWidth / 3 + 50, 100, false);
  Frame();

  // One pixel right of the border, x = 301, is the first place where a press starts a drag.
  MouseButton(kWidth / 3 + 1, 100, true);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInput::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(kWidth / 3 + 1, kHeight - 1 - 100));
  MouseMove(kWidth / 3 + 21, 90, 20, -10);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 10));  // dragging up is +y
  MouseButton(10, 90, false);  // released over the left third: the drag still ends
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// A pointer that only hovers over the look area, or crosses it, drags nothing:
// no touch appears, so the view cannot turn by itself while keys are held.
TEST_F(SdlInputTest, HoveringOverTheLookAreaIsNoDrag) {
  Key(SDL_SCANCODE_W, true);
  for (int i = 0; i < 10; ++i) {
    MouseMove(kWidth / 2 + 7 * i, 200 + 3 * i, 7, 3);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
  }
  Key(SDL_SCANCODE_W, false);
  Frame();
  // The last step has i = 9, so x is 450 + 63 and the row is 200 + 27 = 227, flipped to 372. The
  // position follows the pointer even though no touch appears.
  EXPECT_EQ(Input::MousePosition(), Vec2(kWidth / 2 + 63, kHeight - 1 - 227));
}

TEST_F(SdlInputTest, RealFingersBecomeTouchesInPixelsAndTheirMouseEchoIsIgnored) {
  Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 7002, 0.75f, 1.0f);
  // The echo lies in the left third, where a press makes no touch anyway, so the GetMouseButton
  // check below is what shows that it was ignored.
  MouseButton(225, 150, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Fingers are flipped as fractions: (1 - 0.25) * 600 = 450, without the one pixel taken off for
  // the mouse. A finger at y 1.0 therefore lands on 0.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(225, 450));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(675, 0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f);
  // The lifted finger needs this frame to report its end before its id is given out again.
  Frame();
  Finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f);  // takes the free id again
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // The new finger has id 0 but stands second in the list, so a touch has to be told by its
  // fingerId and not by its index.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputTest, ControllerSticksDriveTheAxesAndButtonsPressKeys) {
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_RIGHTX, 3000);   // in the dead zone
  Controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  Frame();
  // One stick axis can drive several named axes: the left stick's x feeds both Horizontal and
  // Horizontal2.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal2"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal3"), 0.0f);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  // The new mapping replaces the old names for this stick axis, and the last argument reverses its
  // sign.
  source_.MapControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, {"Steer"}, true);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 16384);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 100);
  Frame();
  // Half way is 0.5; with a dead zone of 0.2 and the rest stretched to full range, (0.5 - 0.2) /
  // 0.8 = 0.375, here negative because the axis is reversed.
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.375f, 0.01f);  // half way, less the dead zone
  // Remapping does not return the old axis to zero: it keeps the last value fed to it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);          // no longer driven
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, LosingFocusReleasesHeldKeysAndEndsTouches) {
  Key(SDL_SCANCODE_D, true);
  // At x = 800 the press is in the look area, so it makes a touch beside the finger's and the
  // count is 2.
  MouseButton(800, 100, true);
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // No release events follow, so the loss of focus alone has to let go of everything held.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::D));
  EXPECT_FALSE(Input::GetMouseButton(0));
  for (const Touch& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
}

TEST_F(SdlInputTest, ResizingMovesTheFlipAndTheLookArea) {
  Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200);
  // In a window 300 wide the look area begins past x = 100. With the old width of 900 this press
  // would have fallen in the left third and made no touch, and row 0 would not have become 199.
  MouseButton(101, 0, true);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(101, 199));
}

TEST_F(SdlInputTest, TypedTextQueuesUntilTaken) {
  // The second piece takes several bytes in UTF-8 and must come back whole, in the order typed.
  for (const char* piece : {"a", "您"}) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, piece, sizeof(e.text.text));
    source_.Handle(e);
  }
  EXPECT_EQ(source_.TakeText(), (std::vector<std::string>{"a", "您"}));
  EXPECT_TRUE(source_.TakeText().empty());
}

TEST_F(SdlInputTest, AccelerometerReadsGravityOnTheEngineAxes) {
  // At rest SDL's sensor reports the push against gravity, in metres per second squared. The
  // engine wants the pull, in units of gravity, so the reading is divided by the standard value
  // and its sign turned.
  const float faceUp[3] = {0, 0, SDL_STANDARD_GRAVITY};
  const float tiltedRight[3] = {SDL_STANDARD_GRAVITY, 0, 0};
  EXPECT_EQ(SdlInput::AccelerationFromSensor(faceUp), Vec3(0, 0, -1));
  EXPECT_EQ(SdlInput::AccelerationFromSensor(tiltedRight), Vec3(-1, 0, 0));
}

}  // namespace
}  // namespace engine::test
