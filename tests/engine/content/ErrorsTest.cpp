/*
 * Feeds broken content files to the scene loader and checks what it reports and what it leaves
 * behind. A table of small file sets drives one parameterized test: each set is written to a fresh
 * content folder, listed as the scene "Bad" and loaded, and its messages must appear both in the
 * log and in the load operation's error. Separate tests cover the limit on listed errors, faults
 * in tags.json and a failed load while another scene is running. In each of them a LogCapture has
 * to exist before the load whose messages it checks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "ContentFixture.h"

namespace engine::test {
namespace {

// One broken set of files and the messages it must cause. `files` maps paths inside the content
// folder to their text. `expected` holds pieces of messages, matched as substrings, so an entry
// may leave out the file or object in front. `what` also becomes the test's name.
struct BadFile {
  const char* what;
  std::map<std::string, std::string> files;  // the scene is scenes/bad.json
  std::vector<std::string> expected;          // each in the log and in the operation's error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.what; }

// The path is relative to the content folder. The table uses it as a key and the test puts it in
// the build list, while the expected messages spell it out, so a change here has to be made there
// too.
const std::string kScene = "scenes/bad.json";

std::vector<BadFile> BadFiles() {
  // Wraps a list of objects as a whole scene file, so that a case shows only the part that
  // matters.
  auto scene = [](const std::string& objects) { return "{\"objects\": " + objects + "}"; };
  return {
      {"malformed JSON",
       {{kScene, "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
       {"scenes/bad.json: parse error at line 2, column 16: syntax error"}},
      {"missing scene file", {}, {"scenes/bad.json: cannot be read"}},
      {"not a scene", {{kScene, "[1, 2]"}}, {"scenes/bad.json: a scene file holds {\"objects\": [...]}"}},
      {"unknown component type",
       {{kScene, scene(R"([{"name": "Town", "children": [{"name": "Door", "components": [{"type": "Doorr"}]}]}])")}},
       {"scenes/bad.json: /Town/Door: component Doorr: no component class has this name"}},
      {"unknown field",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "sped": 1}]}])")}},
       {"scenes/bad.json: /Town: component Gadget: field sped: no such field"}},
      {"wrong value type",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "speed": "fast", "count": 1.5}]}])")}},
       {"scenes/bad.json: /Town: component Gadget: field speed: expected a number, got text",
        "scenes/bad.json: /Town: component Gadget: field count: expected a whole number, got a number"}},
      {"unresolved reference",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "target": "./Nope"}]}])")}},
       {"scenes/bad.json: /Town: component Gadget: field target: reference ./Nope: nothing is named Nope "
        "under /Town"}},
      {"reference to an object without the component",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "buddy": "/Town/Post"}],
                            "children": [{"name": "Post"}]}])")}},
       {"field buddy: reference /Town/Post: the object there has no component of the kind this field holds"}},
      {"reference without a start",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "target": "Town"}]}])")}},
       {"field target: reference Town: a path starts with / (from the file's root objects) or with ./ or ../"}},
      {"reference above the top",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "target": "../.."}]}])")}},
       {"field target: reference ../..: climbs above the file's top"}},
      {"ambiguous reference",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "target": "./Twin"}],
                            "children": [{"name": "Twin"}, {"name": "Twin"}]}])")}},
       {"field target: reference ./Twin: 2 objects are named Twin under /Town; names on a path must differ"}},
      {"missing template",
       {{kScene, scene(R"([{"name": "Crate", "template": "templates/none.json"}])")}},
       {"templates/none.json: cannot be read",
        "scenes/bad.json: /Crate: template templates/none.json: the template has errors (listed above)"}},
      {"template field naming a missing template",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "spawn": "templates/none.json"}]}])")}},
       {"scenes/bad.json: /Town: component Gadget: field spawn: template templates/none.json: the template has "
        "errors (listed above)"}},
      {"error inside a template names the template's file",
       {{kScene, scene(R"([{"template": "templates/crate.json"}])")},
        {"templates/crate.json", R"({"name": "Crate", "children": [{"name": "Lid",
                                    "components": [{"type": "Gadget", "offset": [1, 2]}]}]})"}},
       {"templates/crate.json: /Crate/Lid: component Gadget: field offset: expected a list of 3 numbers, got a "
        "list of 2"}},
      {"template path leaving the content folder",
       {{kScene, scene(R"([{"name": "Crate", "template": "../outside.json"}])")}},
       {"scenes/bad.json: /Crate: template ../outside.json: content path ../outside.json leaves the content "
        "folder"}},
      {"override of a missing child",
       {{kScene, scene(R"([{"template": "templates/crate.json", "overrides": {"Lidd": {"active": false}}}])")},
        {"templates/crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}},
       {"scenes/bad.json: /Crate: field overrides: Lidd: nothing is named Lidd under /Crate"}},
      {"override turning into a template",
       {{kScene, scene(R"([{"template": "templates/crate.json", "overrides": {"Lid": {"template": "x.json"}}}])")},
        {"templates/crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}},
       {"/Crate/Lid: field template: an override cannot turn an object into a template copy"}},
      {"missing name",
       {{kScene, scene(R"([{"name": "Town", "children": [{"tag": "x"}]}])")}},
       {"scenes/bad.json: /Town/<object 0>: an object needs a name"}},
      {"bad name", {{kScene, scene(R"([{"name": "a/b"}])")}}, {"/<object 0>: field name: a name cannot hold '/'"}},
      {"unknown key and bad object values",
       {{kScene, scene(R"([{"name": "Town", "postion": [1, 2, 3], "layer": "Wter", "active": 1, "tag": 3,
                            "transform": {"position": "here", "spin": 1}}])")}},
       {"scenes/bad.json: /Town: field postion: no such key of an object",
        "scenes/bad.json: /Town: field layer: no layer is named 'Wter'",
        "scenes/bad.json: /Town: field active: expected true or false, got a number",
        "scenes/bad.json: /Town: field tag: expected text, got a number",
        "scenes/bad.json: /Town: component Transform: field position: expected a list of 3 numbers, got text",
        "scenes/bad.json: /Town: component Transform: field spin: no such field"}},
      {"missing component type",
       {{kScene, scene(R"([{"name": "Town", "components": [{"speed": 1}]}])")}},
       {"scenes/bad.json: /Town: components item 0: needs a \"type\" naming a component class"}},
      {"component class named by \"component\" that is not text, or named twice",
       {{kScene, scene(R"([{"name": "Town", "components": [{"component": 3, "type": "Point"},
                                                          {"component": "Gadget", "type": "Gadget"}]}])")}},
       {"scenes/bad.json: /Town: components item 0: needs a \"component\" naming a component class",
        "scenes/bad.json: /Town: component Gadget: field type: no such field"}},
      {"abstract or non-component class",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Behaviour"}, {"type": "Object"}]}])")}},
       {"/Town: component Behaviour: an abstract class cannot be added"}},
      {"tag the content folder does not list, in a template",
       {{kScene, scene(R"([{"template": "templates/crate.json"}])")},
        {"templates/crate.json", R"({"name": "Crate", "tag": "Crate", "children": [{"name": "Lid", "tag": "Crat"}]})"},
        {"tags.json", R"({"tags": ["Crate"]})"}},
       {"templates/crate.json: /Crate/Lid: field tag: no tag is named 'Crat'",
        "scenes/bad.json: /<object 0>: template templates/crate.json: the template has errors"}},
      {"tag the content folder does not list, in a scene and in an override of a template copy",
       {{kScene, scene(R"([{"name": "Town", "tag": "Untagged"}, {"name": "Shed", "tag": "Phzx"},
                           {"template": "templates/crate.json", "overrides": {"Lid": {"tag": "Lid"}}}])")},
        {"templates/crate.json", R"({"name": "Crate", "tag": "Crate", "children": [{"name": "Lid"}]})"},
        {"tags.json", R"({"tags": ["Crate"]})"}},
       {"scenes/bad.json: /Shed: field tag: no tag is named 'Phzx'",
        "scenes/bad.json: /Crate/Lid: field tag: no tag is named 'Lid'"}},
      {"missing asset",
       {{kScene, scene(R"([{"name": "Town", "components": [{"type": "Gadget", "clip": "sounds/none.txt"}]}])")}},
       {"scenes/bad.json: /Town: component Gadget: field clip: dummy clip sounds/none.txt: cannot be read"}},
  };
}

// Each case is a test of its own, so SetUp gives it a new folder and world and no template file
// carries over from the case before.
class BadFileTest : public ContentTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsReportedWithFileObjectComponentAndFieldAndLeavesNothing) {
  const BadFile& bad = GetParam();
  // The files must be in place before the load starts. Those in subfolders, such as templates/,
  // get their folder from Write.
  for (const auto& [path, text] : bad.files) Write(path, text);
  WriteBuildList({{"Bad", kScene}});
  // Taken before the load, so the check at the end compares against whatever scenes the world
  // already holds.
  size_t scenes = world.Scenes().size();

  LogCapture log;
  auto op = SceneManager::LoadSceneAsync("Bad");
  // The load is asynchronous and moves on with the world's frames; two are enough for it to
  // finish, even when it fails.
  world.Frame(0.02f);
  world.Frame(0.02f);
  // Stops here if the load is still going, since its error text is only worth comparing once it is
  // done.
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  for (const std::string& line : bad.expected) {
    // The whole error text is printed on a mismatch, because an operation can carry several
    // messages and the wanted one may differ by a single word.
    EXPECT_NE(op->error().find(line), std::string::npos) << "wanted: " << line << "\ngot:\n" << op->error();
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  // Nothing of the scene is left; good templates it used may stay cached, hidden.
  EXPECT_EQ(LiveObjectCount(), 0);
  // A failed load must not leave an empty scene behind either, which the object count alone would
  // not show.
  EXPECT_EQ(world.Scenes().size(), scenes);
  EXPECT_FALSE(SceneManager::IsLoaded("Bad"));
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. The description is therefore turned into one word: "unknown field" becomes
// "UnknownField". Two descriptions that differ only in punctuation or spacing would collide.
INSTANTIATE_TEST_SUITE_P(Content, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                           std::string name;
                           // Set at the start and after each dropped character, so the next kept
                           // one is made a capital. Letters inside a word keep their case:
                           // "malformed JSON" gives "MalformedJSON".
                           bool upper = true;
                           for (char c : std::string(param.param.what)) {
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                             upper = false;
                           }
                           return name;
                         });

using ErrorsTest = ContentTest;

// One object carries 150 gadgets, each with text in its number field. The log shows 100 of these
// errors and sums up the other 50, while the closing line still gives the full 150.
TEST_F(ErrorsTest, ManyErrorsAreAllCountedButOnlyTheFirstHundredListed) {
  std::string components;
  // The comma goes in front of each item but the first, as JSON allows none after the last.
  for (int i = 0; i < 150; ++i) components += std::string(i ? ", " : "") + R"({"type": "Gadget", "speed": "x"})";
  WriteScene("Bad", "[{\"name\": \"Town\", \"components\": [" + components + "]}]");
  LogCapture log;
  // LoadNow finishes the load before it returns and gives null when the scene could not be built.
  EXPECT_EQ(SceneManager::LoadNow("Bad"), nullptr);
  EXPECT_EQ(log.Count("field speed: expected a number"), 100);
  EXPECT_TRUE(log.Contains("... and 50 more"));
  EXPECT_TRUE(log.Contains("scene Bad (scenes/Bad.json) failed to load: 150 errors"));
}

// A bad entry of tags.json is told and left out; the good ones still count.
// A file of the wrong shape lists nothing, so every tag but the default is refused.
TEST_F(ErrorsTest, ProblemsOfTheTagListAreToldAndOnlyItsGoodEntriesCount) {
  // `told` lists messages the log must hold. `crateLoads` says whether the tag "Crate" is known
  // afterwards, and so whether the scene that uses it loads.
  struct Case {
    const char* list;
    std::vector<std::string> told;
    bool crateLoads;
  };
  // In the first list, item 0 is good and items 1 to 3 are each told, so "Crate" still counts. In
  // the other two the shape is wrong, a bare list and then an extra key, so even the "Crate" they
  // hold is not taken.
  const Case cases[] = {
      {R"({"tags": ["Crate", 3, "", "Crate"]})",
       {"tags.json: tags item 1: expected text, got a number", "tags.json: tags item 2: a tag cannot be empty",
        "tags.json: tags item 3: Crate is listed twice"},
       true},
      {R"(["Crate"])", {"tags.json: expected {\"tags\": [text, ...]}"}, false},
      {R"({"tags": ["Crate"], "more": []})", {"tags.json: expected {\"tags\": [text, ...]}"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ContentRoot::Set(root);  // reads the list afresh
    Write("tags.json", c.list);
    WriteScene("Yard", R"([{"name": "Box", "tag": "Crate"}, {"name": "Yard"}])");
    // Capturing starts after the files are written, so the messages have to come from the load
    // itself, which is when the tag list is read.
    LogCapture log;
    // Only the object "Box" has a tag from the list; if that tag is refused, the whole scene fails
    // and the result is null.
    const Scene* yard = SceneManager::LoadNow("Yard");
    for (const std::string& line : c.told) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(yard != nullptr, c.crateLoads);
  }
}

TEST_F(ErrorsTest, BrokenSingleLoadLeavesTheRunningSceneAlone) {
  Write("scenes/good.json", R"({"objects": [{"name": "Good", "components": [{"type": "Gadget", "label": "good"}]}]})");
  // The first object is valid and comes before the broken one. It must not come to life either, so
  // a scene has to be checked in full before any of its behaviours run.
  Write("scenes/bad.json", R"({"objects": [
      {"name": "Fine", "components": [{"type": "Gadget", "label": "fine"}]},
      {"name": "Broken", "components": [{"type": "Gadget", "speed": true}]}]})");
  // Scenes are numbered from zero in this order, so the load by number below, 1, means "Bad".
  WriteBuildList({{"Good", "scenes/good.json"}, {"Bad", "scenes/bad.json"}});
  Scene* good = SceneManager::LoadNow("Good");
  ASSERT_NE(good, nullptr);
  // Drops the notes made while "Good" started, so that any note found later comes from the failed
  // load.
  Journal().clear();

  auto op = SceneManager::LoadSceneAsync(1);
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(Journal().empty());  // nothing of the broken scene ran, nothing of the good one stopped
  // The same pointer as before, so the scene was kept and not unloaded and loaded again.
  EXPECT_EQ(SceneManager::GetActiveScene(), good);
  EXPECT_NE(Find("/Good"), nullptr);
  // The one gadget left is that of "Good"; neither "Fine" nor "Broken" stays in the world.
  EXPECT_EQ(world.FindObjectsOfType<Gadget>(true).size(), 1u);
}

}  // namespace
}  // namespace engine::test
