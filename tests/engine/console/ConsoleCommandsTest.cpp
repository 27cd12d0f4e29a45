// The console's commands: ordering and waiting, errors, expectations, the
// engine's own targets and what other modules register.
#include <unistd.h>

#include <filesystem>

#include "ConsoleFixture.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace engine::test {
namespace {

// Run steps frames of 0.02 s, so 50 frames make 1 s of game time and "wait 0.5" adds 25 more,
// giving 75. "frames 0" is a valid wait that lets no frame pass, so the count stays at 75.
TEST_F(ConsoleTest, WaitingCommandsHoldBackTheLinesAfterThem) {
  Run({"frames 50", "get Time.frameCount", "get Time.time", "wait 0.5", "get Time.frameCount", "frames 0",
       "get Time.frameCount"});
  EXPECT_EQ(printed, (std::vector<std::string>{"50", "1", "75", "75"}));
  EXPECT_EQ(console.failureCount(), 0);
}

// At half speed a 0.02 s frame moves game time by only 0.01 s, so waiting 1 s takes 100 frames,
// while the unscaled clock reaches 2 s.
TEST_F(ConsoleTest, WaitCountsGameTime) {
  Run({"set Time.timeScale 0.5", "wait 1", "get Time.frameCount", "get Time.unscaledTime"});
  EXPECT_EQ(printed, (std::vector<std::string>{"100", "2"}));
}

// The failed wait adds one failure but does not hold the queue, so "echo after" still prints. A
// wait that hung would end in the FAIL of Run after 10000 frames.
TEST_F(ConsoleTest, WaitWhileTimeIsStoppedFailsInsteadOfHanging) {
  Run({"set Time.timeScale 0", "wait 1", "echo after"});
  EXPECT_EQ(printed, (std::vector<std::string>{"after"}));
  EXPECT_EQ(console.failureCount(), 1);
}

// Time that crawls so slowly the wait would outlast any run is refused at
// once; time that stops or crawls during a wait ends it after a bounded
// number of frames, with a warning, and the script goes on.
TEST_F(ConsoleTest, AWaitThatGameTimeCannotEndIsRefusedOrGivenUpWithAWord) {
  // At this scale a 0.02 s frame adds about 2e-9 s, so the wait would need some 500 million
  // frames. It is refused before any of them: the frame count below still holds just the one from
  // "frames 1".
  Run({"set Time.timeScale 0.0000001", "frames 1", "wait 1", "echo after"});
  EXPECT_EQ(printed, (std::vector<std::string>{"after"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("error: wait: 1 s of game time at time scale 1e-07 take about")) << errors[0];
  EXPECT_EQ(world.clock().frameCount, 1);


  // Time stops halfway through a wait (a screen comes up).
  errors.clear();
  printed.clear();
  // The scale set by the script above is still in force, so it goes back to 1 for the second wait
  // to be accepted.
  Time::SetTimeScale(1);
  console.Submit("wait 1");
  console.Submit("echo after");
  int frames = 0;
  // Stepped by hand because Run cannot change the time scale partway. Frames 0 to 24 pass 0.5 s of
  // the wait, then time stops for good and only the frame limit can end it. The bound of 100000
  // keeps a broken limit from hanging the test.
  for (console.Update(); console.Busy() && frames < 100000; console.Update(), ++frames) {
    if (frames == 25) Time::SetTimeScale(0);
    world.Frame(0.02f);
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"after"}));
  // Twenty times the 50 frames it should take, and 600 more (rounded up).
  EXPECT_GE(frames, 1600);
  EXPECT_LE(frames, 1601);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("warning: wait 1: the game time did not pass in 160")) << errors[0];
  // The count still includes the refusal from the first half, since clearing `errors` does not
  // reset it. The given-up wait is a warning and adds nothing.
  EXPECT_EQ(console.failureCount(), 1) << "only the refused wait fails the run";
}

// Eight lines go in and only the echo succeeds, so seven failures are counted and their messages
// arrive in the order of the lines. The unclosed quote is found while the line is split, so its
// message names no command.
TEST_F(ConsoleTest, AFailedCommandIsReportedAndTheNextOnesStillRun) {
  Run({"bogus 1", "get Nobody.x", "frames -1", "wait soon", "get", "echo still here", "set Time.frameCount 3",
       R"(echo "open)"});
  EXPECT_EQ(printed, (std::vector<std::string>{"still here"}));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "error: unknown command 'bogus' (help lists the commands)",
                        "error: get: unknown target 'Nobody'",
                        "error: frames: '-1' is not a number of frames",
                        "error: wait: 'soon' is not a number of seconds",
                        "error: usage: get TARGET.field",
                        "error: set: Time.frameCount is read-only",
                        "error: a double quote is not closed",
                    }));
  EXPECT_EQ(console.failureCount(), 7);
}

TEST_F(ConsoleTest, ExpectationsReportTheActualValueAndFailTheRun) {
  // Fifty float steps of 0.02 may not add up to exactly 1, so the time is compared with a little
  // slack.
  Run({"frames 50", "expect Time.frameCount == 50", "expect Time.time >= 0.99995", "expect Time.frameCount == 99"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "expect failed: Time.frameCount == 99 (actual: 50)");
  // Read before the Err call below, which runs another bad line and clears the kept errors.
  EXPECT_EQ(console.failureCount(), 1);
  EXPECT_EQ(Err("expect Time.frameCount ~ 50"), "error: expect: '~' is not one of == != < <= > >=");
}

// The second argument of Submit names where a line came from, and it appears between "error:" and
// the command's own message. The comment and the blank line are accepted without an error. Run({})
// adds no lines and only works off the queue.
TEST_F(ConsoleTest, SourcesAreNamedInErrorLinesAndCommentsAreSkipped) {
  console.Submit("# a comment", "tour.txt:1");
  console.Submit("   ", "tour.txt:2");
  console.Submit("get Time.nothing", "tour.txt:3");
  Run({});
  EXPECT_EQ(errors, (std::vector<std::string>{"error: tour.txt:3: get: Time has no field 'nothing'"}));
}

// After "quit" the queue is empty, so Busy is false although "echo two" was never run.
TEST_F(ConsoleTest, QuitDropsTheRest) {
  Run({"echo one", "quit", "echo two"});
  EXPECT_TRUE(console.quitRequested());
  EXPECT_EQ(printed, (std::vector<std::string>{"one"}));
  EXPECT_FALSE(console.Busy());
}

// The frame of 0.02 s at time scale 2 gives a deltaTime of 0.04. A value outside the range is
// refused with the limits in the message.
TEST_F(ConsoleTest, TimeFieldsAreSettableWithinTheirRanges) {
  Run({"set Time.fixedDeltaTime 0.01", "set Time.timeScale 2", "frames 1", "get Time.deltaTime"});
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime, 0.01f);
  EXPECT_EQ(printed, (std::vector<std::string>{"0.04"}));
  EXPECT_EQ(Err("set Time.timeScale -1"), "error: set Time.timeScale: must be between 0 and 100");
}

TEST_F(ConsoleTest, PrefsAreReadAndWrittenThroughTheirMethods) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::string dir = testing::TempDir() + "console-prefs-" + std::to_string(::getpid());
  Paths::SetConfigDir(dir);
  Prefs::Load(dir + "/prefs.json");
  // The three setters and DeleteKey print nothing, so these ten lines give six results. "Missing"
  // was not stored, so its second argument, 7, comes back as the default.
  Run({"call Prefs.SetInt SC 5", "call Prefs.GetInt SC 0", "call Prefs.GetInt Missing 7", "call Prefs.SetFloat F 0.5",
       "call Prefs.GetFloat F", R"(call Prefs.SetString Name "Big Town")", "call Prefs.GetString Name",
       "call Prefs.HasKey SC", "call Prefs.DeleteKey SC", "call Prefs.HasKey SC"});
  EXPECT_EQ(printed, (std::vector<std::string>{"5", "7", "0.5", "Big Town", "true", "false"}));
  // The default is optional, hence "1 to 2". In the next message arguments are counted from one,
  // so the bad value after the key is argument 2.
  EXPECT_EQ(Err("call Prefs.GetInt"), "error: call: Prefs.GetInt takes 1 to 2 argument(s), got 0");
  EXPECT_EQ(Err("call Prefs.SetInt K x"), "error: call: Prefs.SetInt: argument 2: expected a whole number, got text");
  Prefs::Reset();
  Paths::SetConfigDir("");
  std::filesystem::remove_all(dir);
}

// Input is shared static state, so it is reset on both sides of the test. The values are read
// after BeginFrame, the step that makes queued input visible to GetAxis and GetButtonDown.
TEST_F(ConsoleTest, InputCommandsFeedTheNextFrame) {
  Input::Reset();
  Input::RegisterJoystickKit();
  Run({"axis Horizontal 0.5", "button Jump down"});
  Input::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Err("axis Sideways 1"), "error: axis: unknown axis 'Sideways'");
  Input::Reset();
}

TEST_F(ConsoleTest, StandInCommandsSayWhyTheyCannotRunYet) {
  EXPECT_EQ(Err("tp 1 2 3"), "error: tp: no player in this scene");
  EXPECT_EQ(Err("screenshot shot.png"), "error: screenshot: rendering is not available yet");
}

TEST_F(ConsoleTest, ModulesRegisterTargetsAndReplaceCommands) {
  // Both lambdas hold this local by reference, so the target has to be unregistered before the
  // test returns.
  Vec3 gravity(0, -9.81f, 0);
  ConsoleTarget::Register("Physics").Field("gravity", [&] { return Value(gravity); },
                                           [&](const Value& v, std::string& error) {
                                             return FieldCodec<Vec3>::FromValue(v, gravity, error);
                                           });
  const ConsoleCommands::Command* before = ConsoleCommands::Find("tp");
  ASSERT_NE(before, nullptr);
  // A copy, because registering "tp" again replaces the entry that `before` points to. The copy
  // puts the original command back at the end, as the registry is shared by the tests of this
  // process.
  auto saved = *before;
  ConsoleCommands::Register("tp", "tp X Y Z", "teleport the player",
                            [](Console& c, const std::vector<Token>& args) { c.Print("to " + JoinTokens(args)); });
  Run({"set Physics.gravity 0,-20,0", "get Physics.gravity", "tp 1 2 3", "expect Physics.gravity == 0,-20,0"});
  EXPECT_EQ(printed, (std::vector<std::string>{"0 -20 0", "to 1 2 3"}));
  EXPECT_TRUE(errors.empty());
  ConsoleTarget::Unregister("Physics");
  ConsoleCommands::Register(saved.name, saved.usage, saved.help, saved.run);
  EXPECT_EQ(Err("get Physics.gravity"), "error: get: unknown target 'Physics'");
}

TEST_F(ConsoleTest, HelpListsEveryCommand) {
  Run({"help"});
  for (const char* name : {"get", "set", "call", "wait", "frames", "key", "button", "axis", "touch", "tp", "scene",
                           "screenshot", "echo", "expect", "quit", "count"}) {
    bool listed = false;
    // Searching backwards from position 0 can match only at the start of the line. The added space
    // keeps "get" from being satisfied by a longer command that begins with the same letters.
    for (const auto& line : printed) listed = listed || line.rfind(std::string(name) + " ", 0) == 0;
    EXPECT_TRUE(listed) << name;
  }
}

}  // namespace
}  // namespace engine::test
