/*
 * Checks how key bindings read from JSON turn raw key and mouse changes into axes and buttons, and
 * how faulty files are handled. The input tests install a set of bindings, change keys, step a
 * frame and read the result by axis or button name. The file tests write temporary files, load
 * them, and compare the errors and the bindings that remain. The last tests save a player's
 * changes, read them back, and load the game's own bindings file.
 */
#include "engine/input/InputBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/Paths.h"
#include "tests/engine/input/InputFixture.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

class InputBindingsTest : public InputTest {
 protected:
  void Install(const char* json) {
    auto bindings = std::make_shared<InputBindings>();
    // ASSERT_TRUE returns only from this helper, not from the test that called it. On a failed
    // load the bindings are not installed and the test goes on with its own checks.
    ASSERT_TRUE(bindings->LoadText(json, "test")) << bindings->Errors().front();
    Input::SetBindings(bindings);
  }
  static constexpr const char* kWasd = R"({
    "axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"]}},
    "buttons": {"Jump": ["space", "mouse1"]}})";
};

TEST_F(InputBindingsTest, KeysDriveAxesInTheSameFrame) {
  Install(kWasd);
  struct Step {
    Key key;
    bool down;
    float horizontal;
  };
  // Held keys on the two sides cancel: D gives 1, adding A gives 0, releasing D leaves -1. Left
  // and A together still give -1, and releasing one of them changes nothing. W is not bound, so
  // the 1 from Right stands.
  const Step steps[] = {
      {Key::D, true, 1},   {Key::A, true, 0},      {Key::D, false, -1},
      {Key::Left, true, -1}, {Key::A, false, -1},  {Key::Left, false, 0},
      {Key::Right, true, 1}, {Key::W, true, 1},    {Key::Right, false, 0},
  };
  for (const auto& s : steps) {
    Input::SetKey(s.key, s.down);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), s.horizontal)
        << KeyName(s.key) << (s.down ? " down" : " up");
  }
}

TEST_F(InputBindingsTest, ButtonFollowsAnyOfItsKeysWithEdgesInTheKeysFrame) {
  Install(kWasd);
  // A tap is a press and a release in one request. They are spread over two frames, so the press
  // is seen in the first and the release in the second.
  Input::TapKey(Key::Space);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));

  Input::SetKey(Key::Space, true);
  Frame();
  // Pressed before space is released, so the button is held without a gap and must report no
  // release.
  Input::SetMouseButton(1, true);
  Frame();
  Input::SetKey(Key::Space, false);
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump")) << "the mouse button still holds it";
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

TEST_F(InputBindingsTest, UnchangedKeysLeaveOtherSourcesAlone) {
  Install(kWasd);
  // Bindings write an axis only when one of its keys changes. Writing it every frame would put
  // this 0.4 back to 0.
  Input::SetAxis("Horizontal", 0.4f);  // an on-screen stick
  Frame();
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.4f);
  Input::SetKey(Key::D, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputBindingsTest, NamesStayRegisteredAcrossReset) {
  Install(kWasd);
  // Reset leaves the installed bindings and their names in place, so a key still drives the axis
  // afterwards.
  Input::Reset();
  EXPECT_TRUE(Input::IsAxisRegistered("Horizontal"));
  EXPECT_TRUE(Input::IsButtonRegistered("Jump"));
  Input::SetKey(Key::D, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputBindingsTest, BadEntriesAreReportedWithFileAndEntryAndSkipped) {
  const char* text = R"({
    "axes": {
      "Horizontal": {"positive": ["d", "rigth"], "negative": "a"},
      "Vertical": ["w"],
      "Steer": {"positive": [3], "sideways": []}
    },
    "buttons": {"Jump": ["space"], "Fire": "mouse0"},
    "mice": {}
  })";
  auto path = TestTempPath("input_bindings_test_bad.json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before LoadFile
  // reads it.
  std::ofstream(path) << text;
  LogCapture log;
  InputBindings bindings;
  EXPECT_FALSE(bindings.LoadFile(path.string()));
  std::filesystem::remove(path);

  const char* expected[] = {
      "axes.Horizontal.positive[1]: unknown key 'rigth'",
      "axes.Horizontal.negative: must be a list of key names",
      "axes.Vertical: must be an object",
      "axes.Steer.positive[0]: must be a key name",
      "axes.Steer.sideways: unknown entry",
      "buttons.Fire: must be a list of key names",
      "mice: unknown entry",
  };
  // The sizes must match, so an extra error fails the test as surely as a missing one.
  EXPECT_EQ(bindings.Errors().size(), std::size(expected));
  for (const char* e : expected) {
    EXPECT_EQ(log.Count(e), 1) << e;
    EXPECT_EQ(log.Count(path.string() + ": " + e), 1) << "names the file: " << e;
  }
  // The good parts are kept.
  ASSERT_EQ(bindings.Axes().size(), 2u);  // Horizontal with what was good, Steer empty
  EXPECT_EQ(bindings.Axes()[0].name, "Horizontal");
  EXPECT_EQ(bindings.Axes()[0].positive, std::vector<Key>{Key::D});
  // Fire counts next to Jump, although its keys were given in the wrong form.
  ASSERT_EQ(bindings.Buttons().size(), 2u);
}

TEST_F(InputBindingsTest, UnreadableOrMalformedFilesGiveNoBindingsAndSayWhy) {
  struct Case {
    const char* text;  // null: no file
    const char* error;
  };
  const Case cases[] = {
      {nullptr, "cannot read the file"},
      {"{\"axes\": {", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "the file must hold an object"},
      {"{\"axes\": [], \"buttons\": 3}", "axes: must be an object"},
  };
  auto path = TestTempPath("input_bindings_test_case.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::filesystem::remove(path);
    // The file was removed just above, so a null text leaves none to read.
    if (c.text) std::ofstream(path) << c.text;
    LogCapture log;
    InputBindings bindings;
    // An earlier binding, there to show that even a failed load clears what was held before.
    bindings.BindAxis("Old", {Key::A}, {});
    EXPECT_FALSE(bindings.LoadFile(path.string()));
    EXPECT_TRUE(log.Contains(path.string()));
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_TRUE(bindings.Axes().empty()) << "a load replaces the old bindings";
  }
  std::filesystem::remove(path);
}

TEST_F(InputBindingsTest, ThePlayersChangesAndControllerButtonsSurviveTheirOwnFile) {
  const std::string dir = TestTempPath("bindings_config").string();
  std::filesystem::create_directories(dir);
  // The player file's path is built from this directory, so it has to be set before saving or
  // asking for PlayerFile().
  Paths::SetConfigDir(dir);
  InputBindings bindings;
  ASSERT_TRUE(bindings.LoadText(kWasd, "test"));
  EXPECT_TRUE(bindings.RebindButton("Jump", {Key::J}));
  // Rebinding changes existing names only. No button is called Fly, so this is refused rather than
  // added.
  EXPECT_FALSE(bindings.RebindButton("Fly", {Key::K}));
  // False selects the negative side. Q replaces both a and left there, which is why holding Q
  // gives -1 below.
  EXPECT_TRUE(bindings.RebindAxis("Horizontal", false, {Key::Q}));
  EXPECT_TRUE(bindings.BindGamepadButton("b", Key::J));
  EXPECT_FALSE(bindings.BindGamepadButton("turbo", Key::J));
  ASSERT_TRUE(bindings.SavePlayerFile());
  EXPECT_EQ(InputBindings::PlayerFile(), dir + "/bindings.json");

  InputBindings again;
  ASSERT_TRUE(again.LoadFile(InputBindings::PlayerFile())) << again.Errors().front();
  // Comparing the written text covers axes, buttons and controller entries in one check.
  EXPECT_EQ(again.ToText(), bindings.ToText());
  EXPECT_EQ(again.GamepadKey("b"), Key::J);
  EXPECT_EQ(again.GamepadKey("a"), std::nullopt);
  // Unbinding goes by key, so the controller button that was mapped to J loses its entry.
  again.UnbindGamepadKey(Key::J);
  EXPECT_EQ(again.GamepadKey("b"), std::nullopt);
  Input::SetBindings(std::make_shared<InputBindings>(bindings));
  Input::SetKey(Key::J, true);
  Input::SetKey(Key::Q, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);

  InputBindings bad;
  // Three separate faults: an unknown controller button, an unknown key name, and a value that is
  // not text.
  EXPECT_FALSE(bad.LoadText(R"({"gamepad": {"turbo": "space", "a": "nokey", "b": 3}})", "test"));
  EXPECT_EQ(bad.Errors().size(), 3u);
  Paths::SetConfigDir("");
  std::filesystem::remove_all(dir);
}

TEST_F(InputBindingsTest, TheGameBindingsFileLoadsAndCoversTheJoystickKit) {
  InputBindings bindings;
  // The macro must expand to a string literal, since it is joined to the path by the compiler. The
  // test reads the file in the source tree, so an edit there that drops a joystick axis or the
  // keys used below fails here.
  ASSERT_TRUE(bindings.LoadFile(SANDTOWN_SOURCE_DIR "/content/input/bindings.json"))
      << bindings.Errors().front();
  Input::SetBindings(std::make_shared<InputBindings>(bindings));
  for (const char* axis :
       {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3"})
    EXPECT_TRUE(Input::IsAxisRegistered(axis)) << axis;
  Input::SetKey(Key::W, true);
  Input::SetKey(Key::Space, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

}  // namespace
}  // namespace engine::test
