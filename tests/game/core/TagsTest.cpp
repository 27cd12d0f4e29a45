// The game's tag names and the content folder's list of tags are one list, and
// the loader holds the game's content to it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/TagList.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Tags.h"

namespace game {
namespace {

TEST(TagsTest, TheGamesNamesAndTheContentsListHoldTheSameTags) {
  engine::ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
  const engine::TagList& list = engine::TagList::Current();
  ASSERT_TRUE(list.listed());
  std::set<std::string, std::less<>> named(tags::kAll.begin(), tags::kAll.end());
  EXPECT_EQ(named.size(), tags::kAll.size());  // none named twice
  EXPECT_EQ(named, list.tags());
}

// The real list refuses a tag that is nearly right: the loader, not a trigger
// that never fires, tells of it, naming the template's file and object.
TEST(TagsTest, AMisspeltTagInATemplateIsAnErrorNamingTheFile) {
  namespace fs = std::filesystem;
  engine::Log::SetStderr(false);
  std::string pattern = (fs::temp_directory_path() / "sandtown-tags-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path root = pattern;
  fs::copy_file(SANDTOWN_SOURCE_DIR "/content/tags.json", root / "tags.json");
  fs::create_directories(root / "templates");
  std::ofstream(root / "templates/lamp.json") << R"({"name": "Lamp", "children": [{"name": "Switch", "tag": "act"}]})";
  std::ofstream(root / "templates/radio.json") << R"({"name": "Radio", "tag": "Act"})";
  engine::ContentRoot::Set(root.string());

  engine::World world;
  engine::ContentErrors errors;
  EXPECT_EQ(engine::ContentLoader::BuildTemplate(world, "templates/lamp.json", errors), nullptr);
  ASSERT_EQ(errors.count(), 1);
  const std::string& line = errors.lines().front();
  EXPECT_EQ(line.rfind(engine::ContentRoot::DisplayName("templates/lamp.json") + ": /Lamp/Switch: field tag:", 0), 0u)
      << line;
  engine::ContentErrors none;
  EXPECT_NE(engine::ContentLoader::BuildTemplate(world, "templates/radio.json", none), nullptr);
  EXPECT_TRUE(none.empty()) << none.Text();

  engine::ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
  std::error_code error;
  fs::remove_all(root, error);
}

}  // namespace
}  // namespace game
