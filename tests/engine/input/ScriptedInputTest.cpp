/*
 * Feeds text commands, already split into words, to ScriptedInput::Apply and checks what the game
 * then reads from Input. Apply returns false and fills in an error for a bad command. What a good
 * command feeds becomes visible only when Frame begins the next input frame, so the tests apply
 * first, then call Frame, then look.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/input/InputFixture.h"

namespace engine::test {
namespace {

using Words = std::vector<std::string>;

class ScriptedInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Comes after the base SetUp, whose reset leaves the input empty for the kit.
    Input::RegisterJoystickKit();
  }
  static void Run(const Words& words) {
    std::string error;
    // A failed ASSERT leaves only Run, not the test that called it, so the checks after it still
    // run.
    ASSERT_TRUE(ScriptedInput::Apply(words, error)) << error;
    EXPECT_TRUE(error.empty());
  }
};

TEST_F(ScriptedInputTest, CommandsFeedTheNextFrame) {
  // A key with neither "down" nor "up" is a tap: pressed in the next frame and released in the one
  // after, with no second command. The GetKeyUp check on Space further down relies on this.
  Run({"key", "Space"});
  Run({"key", "w", "down"});
  Run({"button", "Jump", "down"});
  Run({"axis", "Vertical", "-0.5"});
  Run({"touch", "2", "down", "100", "+40.5"});
  Run({"accel", "0.1", "-1", "0"});
  EXPECT_FALSE(Input::GetKey(Key::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 40.5f));
  EXPECT_EQ(Input::Acceleration(), Vec3(0.1f, -1, 0));

  Run({"touch", "2", "move", "100", "90"});
  Run({"key", "w", "up"});
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  // From y 40.5 to 90 is 49.5, and x stays at 100.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 49.5f));
  Run({"touch", "2", "cancel"});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(ScriptedInputTest, OutOfRangeAxisValuesAreClamped) {
  // An axis value beyond the range is brought back to it, 4 becoming 1, whereas touch and accel
  // refuse numbers outside their limits.
  Run({"axis", "Horizontal", "4"});
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(ScriptedInputTest, MistakesAreReportedAndFeedNothing) {
  struct Case {
    Words words;
    const char* error;  // a part of the message
  };
  // Each case is wrong in one way: word count, name, state word, number or range. The second entry
  // needs to be only a part of the message.
  const std::vector<Case> cases = {
      {{}, "no command"},
      {{"jump"}, "'jump' is not an input command"},
      {{"key"}, "usage: key NAME"},
      {{"key", "spacebar"}, "unknown key 'spacebar'"},
      {{"key", "space", "sideways"}, "usage: key NAME"},
      {{"key", "a", "down", "now"}, "usage: key NAME"},
      {{"button", "Jump"}, "usage: button NAME down|up"},
      {{"button", "Fire", "down"}, "unknown button 'Fire'"},
      {{"button", "Jump", "pressed"}, "usage: button NAME down|up"},
      {{"axis", "Horizontal"}, "usage: axis NAME VALUE"},
      {{"axis", "Steer", "1"}, "unknown axis 'Steer'"},
      {{"axis", "Horizontal", "left"}, "'left' is not a number"},
      {{"axis", "Horizontal", "0.5x"}, "'0.5x' is not a number"},
      {{"axis", "Horizontal", "nan"}, "'nan' is not a number"},
      {{"axis", "Horizontal", "inf"}, "'inf' is not a number"},
      {{"axis", "Horizontal", ""}, "'' is not a number"},
      {{"touch", "0", "down", "1"}, "usage: touch ID"},
      {{"touch", "0", "tap", "1", "2"}, "usage: touch ID"},
      {{"touch", "-1", "down", "1", "2"}, "'-1' is not a finger id"},
      {{"touch", "one", "down", "1", "2"}, "'one' is not a finger id"},
      {{"touch", "99999999999", "down", "1", "2"}, "is not a finger id"},
      {{"touch", "0", "down", "1", "y"}, "'y' is not a number"},
      {{"touch", "1", "move", "3e38", "3e38"}, "'3e38' is not a number from -100000 to 100000"},
      {{"accel", "0", "40", "0"}, "'40' is not a number from -16 to 16"},
      {{"touch", "0", "cancel", "1", "2"}, "usage: touch ID"},
      {{"touch", "0"}, "usage: touch ID"},
      {{"accel", "0", "0"}, "usage: accel X Y Z"},
      {{"accel", "0", "0", "-1", "2"}, "usage: accel X Y Z"},
      {{"accel", "0", "down", "-1"}, "'down' is not a number"},
  };
  for (const auto& c : cases) {
    std::string joined;
    // Joined only for the trace, so that a failure tells which command it came from.
    for (const auto& w : c.words) joined += w + " ";
    SCOPED_TRACE(joined);
    std::string error;
    EXPECT_FALSE(ScriptedInput::Apply(c.words, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // One frame after all the cases is enough to bring out anything a refused command had fed.
  Frame();
  EXPECT_FALSE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
  // Input at rest is not zero here: gravity points along -z.
  EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, -1));
}

TEST(ScriptedInputCommands, HandlesExactlyTheInputCommands) {
  for (const char* word : {"key", "button", "axis", "touch", "accel"})
    EXPECT_TRUE(ScriptedInput::Handles(word)) << word;
  EXPECT_FALSE(ScriptedInput::Handles("wait"));
  // Command words are matched with their case.
  EXPECT_FALSE(ScriptedInput::Handles("Key"));
  EXPECT_EQ(ScriptedInput::Usage().size(), 5u);
}

}  // namespace
}  // namespace engine::test
