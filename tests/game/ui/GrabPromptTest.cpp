// The grab button's label says what pressing it will do.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/player/Grabber.h"
#include "game/ui/GrabPrompt.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

// Builds a bare world with a UIManager, a Grabber and a prompt, sets the grabbing flag by hand and
// reads the label one frame later. The prompt is given only its label, never the UIManager.
TEST(GrabPromptTest, SaysGrabUntilSomethingIsHeldThenThrow) {
  engine::World world;
  auto* ui = world.CreateObject("Hud")->AddComponent<UIManager>();
  ui->grabber = world.CreateObject("Hands")->AddComponent<Grabber>();
  engine::SceneObject* button = world.CreateObject("GrabButton");
  auto* prompt = button->AddComponent<GrabPrompt>();
  prompt->label = button->AddComponent<engine::Text>();
  // The second false shows that the label also changes back after a throw.
  for (bool holding : {false, true, false}) {
    ui->grabber->IsGrabbing = holding;
    world.Frame(1 / 60.0f);
    EXPECT_EQ(prompt->label->text, holding ? "扔出 F" : "抓取 F");
  }
}

}  // namespace
}  // namespace game::test
