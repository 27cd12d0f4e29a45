// The committed town is exactly what the generator makes: run it into a
// fresh folder and compare every file. The build's update run rewrites what
// the generator wrote and keeps what a hand changed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = SANDTOWN_SOURCE_DIR "/content";

fs::path Generator() {
  if (const char* bin = std::getenv("SANDTOWN_BIN")) return fs::path(bin) / "towngen";
  return fs::read_symlink("/proc/self/exe").parent_path() / "towngen";
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool moreA = static_cast<bool>(std::getline(x, la)), moreB = static_cast<bool>(std::getline(y, lb));
    if (!moreA && !moreB) return "no difference";
    if (la != lb || moreA != moreB)
      return "line " + std::to_string(line) + ":\n  committed: " + lb.substr(0, 200) + "\n  generated: " + la.substr(0, 200);
  }
}

class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sandtown-towngen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    out = root / "content";
    docs = root / "docs";
    ASSERT_TRUE(fs::exists(Generator())) << Generator() << " is missing: build the towngen target";
    ASSERT_EQ(RunGenerator(""), 0);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(root, error);
  }

  int RunGenerator(const std::string& options) const {
    std::string command = "'" + Generator().string() + "' --out '" + out.string() + "' --docs '" + docs.string() +
                          "' " + options + " > /dev/null 2>&1";
    return std::system(command.c_str());
  }

  fs::path root, out, docs;
};

TEST_F(GenerationTest, CommittedTownFilesEqualAFreshGeneration) {
  std::set<fs::path> generated;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), out);
    generated.insert(relative);
    if (relative == "build.json") continue;  // shared with the other scenes: compared below
    std::string fresh = Read(entry.path()), committed = Read(kContent / relative);
    EXPECT_TRUE(fresh == committed) << relative << " differs from a fresh generation at "
                                    << FirstDifference(fresh, committed);
  }
  EXPECT_TRUE(generated.count("scenes/town.json"));
  EXPECT_TRUE(Read(docs / "town-map.png") == Read(SANDTOWN_SOURCE_DIR "/docs/town-map.png"))
      << "docs/town-map.png differs from a fresh generation";

  // build.json's list of districts is the generator's; its numbered scenes are not.
  auto parse = [](const fs::path& p) { return nlohmann::json::parse(Read(p), nullptr, true, true); };
  ASSERT_TRUE(generated.count("build.json"));
  EXPECT_EQ(parse(out / "build.json")["subScenes"], parse(kContent / "build.json")["subScenes"]);

  // Nothing left over from an older generation.
  for (const char* folder : {"scenes/town", "templates/town"})
    for (const auto& entry : fs::directory_iterator(kContent / folder)) {
      fs::path relative = fs::relative(entry.path(), kContent);
      if (relative == "templates/town/managers.json") continue;  // written by hand
      EXPECT_TRUE(generated.count(relative)) << relative << " is not made by the generator any more";
    }
}

TEST_F(GenerationTest, AnUpdateRewritesGeneratedFilesAndKeepsHandEdits) {
  const fs::path town = out / "scenes/town.json";
  const std::string fresh = Read(town);
  auto write = [](const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };

  // A hand edit survives the build's update, for the town test to report.
  write(town, fresh + " ");
  ASSERT_EQ(RunGenerator("--update"), 0);
  EXPECT_EQ(Read(town), fresh + " ");

  // What another generation wrote (another seed stands in for an older
  // generator) is rewritten.
  ASSERT_EQ(RunGenerator("--seed 8"), 0);
  ASSERT_NE(Read(town), fresh);
  ASSERT_EQ(RunGenerator("--update"), 0);
  EXPECT_EQ(Read(town), fresh);

  // A missing file comes back.
  fs::remove(docs / "town-map.png");
  ASSERT_EQ(RunGenerator("--update"), 0);
  EXPECT_TRUE(fs::exists(docs / "town-map.png"));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

/// The generator run on placement files of a test's own: a copy of the town's
/// placements and one vehicle template, which a case then changes.
class PlacementTest : public GenerationTest {
 protected:
  void SetUp() override {
    GenerationTest::SetUp();
    in = root / "in";
    fs::create_directories(in / "templates/vehicles");
    fs::copy(kContent / "town", in / "town");
    fs::copy_file(kContent / "templates/vehicles/hatchback.json", in / "templates/vehicles/hatchback.json");
    fs::remove_all(out);
  }

  /// Runs the generator on `parked` (the entries of town/parked.json) into a
  /// fresh folder; its exit code, with what it said in `said`.
  int Generate(const std::string& parked, std::string& said) const {
    std::ofstream(in / "town/parked.json", std::ios::binary) << "// A test's vehicles\n[\n" << parked << "\n]\n";
    const fs::path log = root / "said.txt";
    std::string command = "'" + Generator().string() + "' --in '" + in.string() + "' --out '" + out.string() +
                          "' --docs '" + docs.string() + "' > /dev/null 2> '" + log.string() + "'";
    int code = std::system(command.c_str());
    said = Read(log);
    return code;
  }

  fs::path in;
};

const std::string kHatch = R"({"name": "Hatch", "template": "templates/vehicles/hatchback.json", "position": [1, 0.97, 2], "yaw": 90})";

TEST_F(PlacementTest, ALineOfTheParkedFileIsAVehicleOfTheTown) {
  std::string said;
  ASSERT_EQ(Generate(kHatch + ",\n" + R"({"name": "Second", "template": "templates/vehicles/hatchback.json", "position": [-40.5, 0.97, 60]})", said), 0) << said;
  const nlohmann::json town = nlohmann::json::parse(Read(out / "scenes/town.json"), nullptr, true, true);
  nlohmann::json parked;
  for (const auto& group : town["objects"][0]["children"])
    if (group["name"] == "Vehicles") parked = group["children"][0];
  ASSERT_EQ(parked["name"], "Parked");
  ASSERT_EQ(parked["children"].size(), 2u);
  const nlohmann::json& second = parked["children"][1];
  EXPECT_EQ(second["name"], "Second");
  EXPECT_EQ(second["template"], "templates/vehicles/hatchback.json");
  EXPECT_EQ(second["transform"]["position"], nlohmann::json::parse("[-40.5, 0.97, 60]"));
}

TEST_F(PlacementTest, ABadLineIsNamedByFileAndLineAndNothingIsWritten) {
  struct Case {
    std::string line, says;
  };
  const Case cases[] = {
      {R"({"name": "Ghost", "template": "templates/vehicles/nowhere.json", "position": [0, 1, 0]})", "does not exist"},
      {R"({"name": "Crate", "template": "town/draw_layers.json", "position": [0, 1, 0]})", "not a vehicle"},
      {R"({"name": "Flat", "template": "templates/vehicles/hatchback.json", "position": [0, 1]})", "three numbers"},
      {R"({"name": "Hatch", "template": "templates/vehicles/hatchback.json", "position": [0, 1, 0]})", "taken"},
      {R"({"name": "Typo", "template": "templates/vehicles/hatchback.json", "position": [0, 1, 0], "yaww": 3})", "unknown key \"yaww\""},
      {R"({"template": "templates/vehicles/hatchback.json", "position": [0, 1, 0]})", "needs a \"name\""},
      {R"({"name": "Out", "template": "../content/templates/vehicles/hatchback.json", "position": [0, 1, 0]})", "inside the content folder"},
      {R"({"name": "Broken" "template": "templates/vehicles/hatchback.json"})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string said;
    EXPECT_NE(Generate(kHatch + ",\n" + c.line, said), 0);
    // The file is named with the line of the bad entry (the fourth of the file).
    EXPECT_NE(said.find("town/parked.json:4:"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out / "scenes/town.json"));
  }
}

TEST_F(PlacementTest, ADrawLayerNamesAGeneratedTemplateOrANamePrefixAndALayer) {
  const std::string good = Read(in / "town/draw_layers.json");
  const std::string bad[] = {R"({"template": "templates/vehicles/hatchback.json", "layer": 14})",
                             R"({"namePrefix": "Tower", "layer": 32})",
                             R"({"template": "templates/town/tree.json", "namePrefix": "Tree", "layer": 15})"};
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    std::ofstream(in / "town/draw_layers.json", std::ios::binary) << "[\n" << line << "\n]\n";
    std::string said;
    EXPECT_NE(Generate(kHatch, said), 0);
    EXPECT_NE(said.find("town/draw_layers.json:2: entry 1"), std::string::npos) << said;
  }
  // A layer comes from its line: buildings moved to another layer move with it.
  std::string moved = good;
  moved.replace(moved.find(R"({"namePrefix": "Building", "layer": 16})"), 39, R"({"namePrefix": "Building", "layer": 20})");
  std::ofstream(in / "town/draw_layers.json", std::ios::binary) << moved;
  std::string said;
  ASSERT_EQ(Generate(kHatch, said), 0) << said;
  const std::string district = Read(out / "scenes/town/northeast.json");
  EXPECT_NE(district.find(R"("name": "Building)"), std::string::npos);
  EXPECT_EQ(district.find(R"("layer": 16)"), std::string::npos);
  EXPECT_NE(district.find(R"("layer": 20)"), std::string::npos);
}

}  // namespace
}  // namespace game::test
