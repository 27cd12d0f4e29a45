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
