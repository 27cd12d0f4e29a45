// The HUD's fire area: held while a pointer is down on it, wherever the
// finger wanders, and on the desktop also while its key is held.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/controls/TouchControls.h"

namespace game::test {
namespace {

engine::PointerEvent Finger(engine::Vec2 at) {
  engine::PointerEvent e;
  e.pointerId = 0;
  e.position = at;
  return e;
}

class TouchControlsTest : public ::testing::Test {
 protected:
  TouchControlsTest() {
    engine::Log::SetStderr(false);
    engine::Input::Reset();
    object = world.CreateObject("Fire");
    fire = object->AddComponent<TouchControls>();
    world.Frame(kFrame);
  }
  ~TouchControlsTest() override { engine::Input::Reset(); }

  void Frame() {
    engine::Input::BeginFrame(kFrame);
    world.Frame(kFrame);
  }

  static constexpr float kFrame = 1 / 60.0f;
  engine::World world;
  engine::SceneObject* object = nullptr;
  TouchControls* fire = nullptr;
};

TEST_F(TouchControlsTest, PressedFromPointerDownToPointerUpEvenAfterSlidingOff) {
  EXPECT_FALSE(fire->active());
  fire->OnPointerDown(Finger({900, 200}));
  Frame();
  EXPECT_TRUE(fire->pressed);
  fire->OnPointerExit(Finger({500, 200}));  // slid off the control
  Frame();
  EXPECT_TRUE(fire->active());
  fire->OnPointerUp(Finger({500, 200}));  // lifted outside it
  EXPECT_FALSE(fire->pressed);

  fire->OnPointerDown(Finger({900, 200}));
  object->SetActive(false);  // hidden while held: no pointer up will come
  EXPECT_FALSE(fire->pressed);
}

TEST_F(TouchControlsTest, ABoundKeyHoldsItToo) {
  fire->key = "mouse0";
  engine::Input::SetKey(engine::Key::Mouse0, true);
  Frame();
  EXPECT_TRUE(fire->pressed);
  fire->OnPointerDown(Finger({900, 200}));
  engine::Input::SetKey(engine::Key::Mouse0, false);
  Frame();
  EXPECT_TRUE(fire->pressed);  // the finger still holds it
  fire->OnPointerUp(Finger({900, 200}));
  Frame();
  EXPECT_FALSE(fire->pressed);
}

}  // namespace
}  // namespace game::test
