#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/ui/TouchButton.h"

namespace game::test {
namespace {

engine::PointerEvent Finger(int id) {
  engine::PointerEvent e;
  e.pointerId = id;
  return e;
}

TEST(TouchButtonTest, HoldsItsButtonWhileTheFirstFingerIsDownAndLetsGoWhenHidden) {
  engine::Log::SetStderr(false);
  engine::Input::Reset();
  engine::World world;
  engine::SceneObject* object = world.CreateObject("JumpBtn");
  auto* button = object->AddComponent<TouchButton>();
  world.Frame(1 / 60.0f);
  auto held = [] {
    engine::Input::BeginFrame(1 / 60.0f);
    return engine::Input::GetButton("Jump");
  };
  button->OnPointerDown(Finger(0));
  EXPECT_TRUE(held());
  button->OnPointerDown(Finger(1));
  button->OnPointerUp(Finger(1));  // another finger's lift changes nothing
  EXPECT_TRUE(held());
  button->OnPointerUp(Finger(0));
  EXPECT_FALSE(held());
  button->OnPointerDown(Finger(2));
  object->SetActive(false);  // the on-foot controls hide while driving
  EXPECT_TRUE(held());       // a press and release between frames still shows as one held frame
  EXPECT_FALSE(held());
  engine::Input::Reset();
}

}  // namespace
}  // namespace game::test
