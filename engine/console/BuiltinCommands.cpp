// The console's own commands: reading, writing and calling, waiting, scenes,
// expectations, and the stand-ins that other modules replace (tp, screenshot).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/console/Builtins.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/Expectation.h"
#include "engine/console/FieldPath.h"
#include "engine/console/ObjectLookup.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

using Args = std::vector<Token>;

// Upper limit for the frames a single wait is expected to take. At 60 frames a second and time
// scale 1, 7200 s comes to about 432000 frames and is refused.
constexpr int64_t kMostWaitFrames = 216000;  // an hour of frames at 60 a second
constexpr float kUsualFrame = 1 / 60.0f;     // before the first frame there is no frame length to go by

// The frames `seconds` of game time take at the rate of the last frame.
double FramesFor(float seconds, const Clock& clock) {
  // The length of a frame counts only up to maximumDeltaTime, and the time scale then turns it
  // into game time. With a last frame of 0.02 s and scale 0.5, a frame passes 0.01 s, so 2 s take
  // 200 frames.
  const float frame = clock.unscaledDeltaTime > 0 ? clock.unscaledDeltaTime : kUsualFrame;
  const double perFrame = static_cast<double>(std::min(frame, clock.maximumDeltaTime)) * clock.timeScale;
  // Zero seconds must not reach the division: at time scale 0 it would be 0 / 0. The caller has to
  // rule out a positive time at scale 0.
  return seconds <= 0 ? 0 : seconds / perFrame;
}

// Checks the number of arguments; on a mismatch reports the usage.
bool ArgCount(Console& console, const Args& args, size_t min, size_t max, const char* usage) {
  if (args.size() >= min && args.size() <= max) return true;
  console.Fail(std::string("usage: ") + usage);
  return false;
}

// Reports the failure itself, so a caller just returns. Commands test it after ArgCount with ||,
// which gives one message at most and keeps World::Current() from being reached without a world.
bool NeedWorld(Console& console, const char* command) {
  if (World::HasCurrent()) return true;
  console.Fail(std::string(command) + ": no world is running");
  return false;
}

// Prints the value in its Presentable form, the same form Expect compares, so what get shows can
// be used as the VALUE of an expect.
void Get(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, 1, "get TARGET.field")) return;
  FieldAccess access;
  std::string error;
  if (!FieldPath::ResolveField(args[0].text, access, error)) return console.Fail("get: " + error);
  console.Print(FieldPath::Presentable(access.get()).ToString());
}

void Set(Console& console, const Args& args) {
  if (!ArgCount(console, args, 2, 2, "set TARGET.field VALUE")) return;
  FieldAccess access;
  std::string error;
  if (!FieldPath::ResolveField(args[0].text, access, error)) return console.Fail("set: " + error);
  // An empty setter marks a read-only field, so it has to be tested before the call below.
  if (!access.set) return console.Fail("set: " + args[0].text + " is read-only");
  if (!access.set(ArgumentValue(args[1]), error))
    return console.Fail("set " + args[0].text + ": " + error);
}

// The first argument is the path and the rest become the method's values. There is no upper limit
// here, since the count a method takes is its own matter. A method that leaves `result` untouched
// prints nothing.
void Call(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, SIZE_MAX, "call TARGET.Method [ARG ...]")) return;
  std::vector<Value> values;
  for (size_t i = 1; i < args.size(); ++i) values.push_back(ArgumentValue(args[i]));
  Value result;
  std::string error;
  if (!FieldPath::Call(args[0].text, values, result, error)) return console.Fail("call: " + error);
  if (!result.IsNone()) console.Print(result.ToString());
}

void Wait(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, 1, "wait SECONDS") || !NeedWorld(console, "wait")) return;
  float seconds = 0;
  Value v = ArgumentValue(args[0]);
  // Written as !(seconds >= 0) so that NaN fails along with negative numbers. Booleans are turned
  // away first, whatever ToFloat would make of them.
  if (v.Is<bool>() || !v.ToFloat(seconds) || !(seconds >= 0) || !std::isfinite(seconds))
    return console.Fail("wait: '" + args[0].text + "' is not a number of seconds");
  // Both callbacks below keep this raw pointer and use it on later frames, so the world must
  // outlive the wait.
  World* world = &World::Current();
  const Clock& clock = world->clock();
  // Tested before FramesFor, which would divide by zero here. A wait of 0 seconds is let through
  // even when time is stopped, because it is over at once.
  if (seconds > 0 && clock.timeScale == 0)
    return console.Fail("wait: game time is stopped (time scale 0), so the wait would never end; use frames N");
  const double frames = FramesFor(seconds, clock);
  // Besides refusing endless waits, this bounds `frames` for the integer conversion of `giveUp`:
  // at most 216000 * 20 + 600 frames are added.
  if (frames > kMostWaitFrames)
    return console.Fail("wait: " + args[0].text + " s of game time at time scale " + Value(clock.timeScale).ToString() +
                        " take about " + Value(static_cast<float>(frames)).ToString() + " frames, more than the " +
                        std::to_string(kMostWaitFrames) + " a wait runs; use frames N");
  // Time may stop or crawl meanwhile (a screen, a death in slow motion): the
  // wait gives up, with a word, well past the frames it should take.
  const int64_t start = clock.frameCount;
  // Twenty times the expected frames plus a fixed 600, so short waits get slack too. A wait of 1 s
  // at 60 frames a second expects about 60 frames and gives up 1800 after the start.
  const int64_t giveUp = start + static_cast<int64_t>(std::ceil(frames * 20)) + 600;
  // Without the small allowance, a sum that lands just under the target would cost one more frame.
  // From time 10, a wait of 1 s ends at 10.999999.
  const double until = clock.time + seconds - 1e-6;  // sums of frame lengths drift
  Console* c = &console;
  const std::string asked = args[0].text;
  // The first function is the condition and the second runs when the wait is over. They capture
  // copies, because the arguments and locals of this call are gone by then.
  console.WaitUntil(
      [world, until, giveUp] { return world->clock().time >= until || world->clock().frameCount >= giveUp; },
      [c, world, until, start, asked] {
        // Either limit may have ended the wait, so the time is compared again: still short of
        // `until` means the frame limit did it. That is a warning and not a failure.
        if (world->clock().time < until)
          c->Warn("wait " + asked + ": the game time did not pass in " +
                  std::to_string(world->clock().frameCount - start) + " frames (time scale " +
                  Value(world->clock().timeScale).ToString() + "); going on");
      });
}

// Counts frames and not game time, so it also works at time scale 0, where Wait refuses.
void Frames(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, 1, "frames N") || !NeedWorld(console, "frames")) return;
  int count = 0;
  Value v = ArgumentValue(args[0]);
  // Is<int> comes first so that a value of another kind, such as a fraction, is refused and not
  // rounded.
  if (!v.Is<int>() || !v.ToInt(count) || count < 0)
    return console.Fail("frames: '" + args[0].text + "' is not a number of frames");
  World* world = &World::Current();
  // Added in 64 bits, so a large count cannot overflow. At frame 100, "frames 5" ends at 105; a
  // count of 0 is met already.
  int64_t until = world->clock().frameCount + count;
  console.WaitUntil([world, until] { return world->clock().frameCount >= until; });
}

void LoadScene(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, 1, "scene N|NAME") || !NeedWorld(console, "scene")) return;
  Value which = ArgumentValue(args[0]);
  int index = 0;
  // An integer is taken as a build index and anything else as a name, so "scene 2" asks for index
  // 2 even if a scene is named "2".
  std::shared_ptr<AsyncOperation> op =
      which.Is<int>() && which.ToInt(index) ? SceneManager::LoadScene(index) : SceneManager::LoadScene(args[0].text);
  if (!op) return console.Fail("scene: cannot load '" + args[0].text + "'");
  Console* c = &console;
  std::string name = args[0].text;
  // Both functions hold `op`, which keeps the operation alive until the wait is over. A load that
  // fails on the way is reported only then; a null `op` was reported above.
  console.WaitUntil([op] { return op->isDone(); },
                    [c, op, name] {
                      if (op->failed()) c->Fail("scene " + name + ": " + op->error());
                    });
}

void Echo(Console& console, const Args& args) { console.Print(JoinTokens(args)); }

// Tells two outcomes apart: a command that cannot be judged (bad operator, unknown field, values
// that do not compare) goes to Fail, while a comparison that was made and missed goes to
// ExpectFailed.
void Expect(Console& console, const Args& args) {
  if (!ArgCount(console, args, 3, 3, "expect TARGET.field OP VALUE")) return;
  CompareOp op;
  if (!Expectation::ParseOp(args[1].text, op))
    return console.Fail("expect: '" + args[1].text + "' is not one of == != < <= > >=");
  FieldAccess access;
  std::string error;
  if (!FieldPath::ResolveField(args[0].text, access, error)) return console.Fail("expect: " + error);
  Value actual = FieldPath::Presentable(access.get());
  bool holds = false;
  // The return value says whether the two could be compared at all; the answer itself is in
  // `holds`.
  if (!Expectation::Compare(actual, op, ArgumentValue(args[2]), holds, error))
    return console.Fail("expect " + args[0].text + ": " + error);
  if (!holds)
    console.ExpectFailed(JoinTokens(args) + " (actual: " + actual.ToString() + ")");
}

void Quit(Console& console, const Args& args) {
  if (ArgCount(console, args, 0, 0, "quit")) console.RequestQuit();
}

// "count Class" or "count tag:TAG".
void Count(Console& console, const Args& args) {
  if (!ArgCount(console, args, 1, 1, "count Class|tag:TAG") || !NeedWorld(console, "count")) return;
  // A view into the argument's text, valid because `args` outlives this call.
  std::string_view what = args[0].text;
  if (what.starts_with("tag:")) {
    // substr(4) drops the "tag:" prefix, so "tag:Enemy" looks for "Enemy".
    console.Print(std::to_string(World::Current().FindObjectsWithTag(what.substr(4)).size()));
    return;
  }
  // An unknown class is an error, so a misspelt name is not mistaken for a count of 0.
  const TypeInfo* type = TypeRegistry::Get().Find(what);
  if (!type) return console.Fail("count: unknown class '" + std::string(what) + "'");
  console.Print(std::to_string(CountActiveWithComponent(World::Current(), *type)));
}

void Help(Console& console, const Args&) {
  auto print = [&](std::string line, const std::string& help) {
    // Only short lines are resized, since resize would cut longer ones. "quit" gets 26 spaces, and
    // a longer usage still has one space before its help.
    if (line.size() < 30) line.resize(30, ' ');
    console.Print(line + " " + help);
  };
  for (const ConsoleCommands::Command* c : ConsoleCommands::All()) print(c->usage, c->help);
  // The field names come from the target itself, so a field added there is listed here without a
  // change. Without the target the entry is left out.
  if (const ConsoleTarget* stats = ConsoleTarget::Find("Stats")) {
    std::string fields;
    for (const auto& f : stats->Fields()) fields += " " + f.name;
    print("get Stats.FIELD", "the running engine's figures:" + fields +
                                 " (frame times are means of the last 60 frames)");
  }
  if (const ConsoleTarget* quality = ConsoleTarget::Find("QualitySettings")) {
    std::string fields;
    for (const auto& f : quality->Fields()) fields += " " + f.name;
    print("get QualitySettings.FIELD", "the renderer's quality preset and shadows:" + fields +
                                           " (scene sizes and casters of the last frame drawn)");
  }
  // Written by hand, so a new form of TARGET has to be added here too.
  console.Print("TARGET is a named target (Time, Scene, ...), a Class (its first active component),");
  console.Print("  Class@/Path/To/Object, @/Path/To/Object, or Class@nearest:TAG: that component of");
  console.Print("  the active object tagged TAG nearest the object tagged \"Player\" (while that is");
  console.Print("  switched off, nearest the main camera)");
}

}  // namespace

void RegisterBuiltinCommands() {
  // The usage texts are repeated in the handlers' ArgCount calls; change both together.
  ConsoleCommands::Register("get", "get TARGET.field", "print a field's value", Get);
  ConsoleCommands::Register("set", "set TARGET.field VALUE", "change a field", Set);
  ConsoleCommands::Register("call", "call TARGET.Method [ARG ...]", "call a method, print its result", Call);
  ConsoleCommands::Register("wait", "wait SECONDS", "run frames for this much game time", Wait);
  ConsoleCommands::Register("frames", "frames N", "run N frames", Frames);
  ConsoleCommands::Register("scene", "scene N|NAME", "load a scene and wait until it is loaded", LoadScene);
  ConsoleCommands::Register("echo", "echo TEXT", "print the text", Echo);
  ConsoleCommands::Register("expect", "expect TARGET.field OP VALUE",
                            "check a field (OP: == != < <= > >=); a miss fails the run", Expect);
  ConsoleCommands::Register("quit", "quit", "end the run", Quit);
  ConsoleCommands::Register("count", "count Class|tag:TAG",
                            "print how many active objects carry the component or the tag", Count);
  ConsoleCommands::Register("help", "help", "list the commands and the forms of TARGET", Help);
  // Stand-ins until the game and the renderer register the real ones.
  ConsoleCommands::Register("tp", "tp X Y Z", "teleport the player",
                            [](Console& console, const Args&) { console.Fail("tp: no player in this scene"); });
  ConsoleCommands::Register("screenshot", "screenshot FILE", "save a picture of the screen",
                            [](Console& console, const Args&) {
                              console.Fail("screenshot: rendering is not available yet");
                            });
}

void RegisterInputCommands() {
  // Each usage line reads "key NAME [down|up]  - what it does".
  for (const std::string& line : ScriptedInput::Usage()) {
    // A line without a space gives npos, and substr then takes the whole line as the name.
    std::string name = line.substr(0, line.find(' '));
    // Finds the last space before the dash, so in "key NAME [down|up]  - ..." one space stays at
    // the end of the usage and is trimmed below. Without a dash the whole line is usage and the
    // help is empty.
    size_t dash = line.find(" - ");
    std::string usage = line.substr(0, dash);
    while (!usage.empty() && usage.back() == ' ') usage.pop_back();
    std::string help = dash == std::string::npos ? "" : line.substr(dash + 3);
    // `name` is captured by copy, as the handler outlives the loop. It goes back in front of the
    // arguments because Apply takes the command word first, and Apply alone judges the arguments.
    ConsoleCommands::Register(name, usage, help, [name](Console& console, const Args& args) {
      std::vector<std::string> words{name};
      for (const Token& t : args) words.push_back(t.text);
      std::string error;
      if (!ScriptedInput::Apply(words, error)) console.Fail(error);
    });
  }
}

}  // namespace engine
