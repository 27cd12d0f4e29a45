/*
 * Checks where Paths puts the data and config folders and how it reads, replaces and tidies up
 * files. The work is done on real files under the fixture's temporary root. Folder tests change
 * process-wide settings and environment variables, which ScopedEnv and the fixture put back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test, restoring it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copies the old value, because the pointer from getenv may stop being valid once setenv or
    // unsetenv runs.
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

using PathsTest = PlatformTest;

TEST_F(PathsTest, FollowsXdgAndFallsBackToHome) {
  // The fixture has already set both folders, and a set folder wins over the environment, so they
  // are cleared first.
  Paths::SetDataDir("");
  Paths::SetConfigDir("");
  std::string xdg = root + "/xdg";
  struct Case {
    const char* dataHome;
    const char* configHome;
    std::string data;
    std::string config;
  } cases[] = {
      {xdg.c_str(), xdg.c_str(), xdg + "/sandtown", xdg + "/sandtown"},
      {nullptr, nullptr, root + "/.local/share/sandtown", root + "/.config/sandtown"},
      {"", "", root + "/.local/share/sandtown", root + "/.config/sandtown"},
      // Relative XDG paths are to be ignored.
      {"relative", "relative", root + "/.local/share/sandtown", root + "/.config/sandtown"},
  };
  // Set once around the loop, while the two XDG variables are restored at the end of each round.
  ScopedEnv home("HOME", root.c_str());
  for (const Case& c : cases) {
    ScopedEnv data("XDG_DATA_HOME", c.dataHome);
    ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(Paths::DataDir(), c.data);
    EXPECT_EQ(Paths::ConfigDir(), c.config);
    // Asking for the path is enough to create the folder, including any missing parents.
    EXPECT_TRUE(fs::is_directory(c.data)) << c.data;
    EXPECT_TRUE(fs::is_directory(c.config)) << c.config;
  }
}

TEST_F(PathsTest, CommandLineFolderWinsAndIsCreated) {
  // The temporary string may go after this statement, since setenv copies the value.
  ScopedEnv data("XDG_DATA_HOME", (root + "/xdg").c_str());
  Paths::SetDataDir(root + "/given/data");
  EXPECT_EQ(Paths::DataDir(), root + "/given/data");
  EXPECT_TRUE(fs::is_directory(root + "/given/data"));
}

TEST_F(PathsTest, FolderThatCannotBeCreatedIsLoggedOnce) {
  // A plain file stands where a parent folder is needed, so creation must fail. The second DataDir
  // call must not log again.
  std::ofstream(root + "/file") << "x";
  Paths::SetDataDir(root + "/file/data");
  LogCapture cap;
  Paths::DataDir();
  Paths::DataDir();
  EXPECT_EQ(cap.Count(root + "/file/data"), 1);
}

TEST_F(PathsTest, AtomicWriteReplacesContentAndLeavesNoTempFiles) {
  std::string path = root + "/save.bin";
  // The explicit length of 4 is needed because the text holds a zero byte, where a plain C string
  // would end after "a".
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(Paths::WriteFileAtomically(path, "first version, longer"));
  // The new content is shorter than the old, so any tail left from the first version would show
  // up.
  ASSERT_TRUE(Paths::WriteFileAtomically(path, binary));
  EXPECT_EQ(Paths::ReadFile(path), binary);
  EXPECT_EQ(Entries(root), (std::vector<std::string>{"config", "data", "save.bin"}));
}

TEST_F(PathsTest, FailedWriteCleansUpAndKeepsWhatWasThere) {
  fs::create_directory(root + "/taken");
  LogCapture cap;
  EXPECT_FALSE(Paths::WriteFileAtomically(root + "/taken", "bytes"));     // rename onto a folder fails
  EXPECT_FALSE(Paths::WriteFileAtomically(root + "/missing/f", "bytes"));  // no such folder
  EXPECT_EQ(cap.Count("cannot write"), 2);
  EXPECT_TRUE(fs::is_directory(root + "/taken"));
  EXPECT_EQ(Entries(root), (std::vector<std::string>{"config", "data", "taken"}));
}

TEST_F(PathsTest, LeftoverTemporariesOfAKilledWriteAreRemovedAndNothingElse) {
  // What kills in the middle of writes of save.bin leave, and neighbours that only look alike.
  for (const char* name : {"save.bin", "save.bin.tmp.a1B2c3", "save.bin.tmp.Zz9yY8", "save.bin.tmp.short",
                           "save.bin.tmp.toolong7", "other.bin.tmp.a1B2c3", "save.bin.pending"})
    std::ofstream(root + "/" + name) << "x";
  fs::create_directory(root + "/save.bin.tmp.folder");
  // Only regular files with exactly six characters after ".tmp." go. "short" has five and
  // "toolong7" eight, and "folder" has six but is a directory.
  Paths::RemoveLeftoverTemporaries(root + "/save.bin");
  EXPECT_EQ(Entries(root), (std::vector<std::string>{"config", "data", "other.bin.tmp.a1B2c3", "save.bin",
                                                      "save.bin.pending", "save.bin.tmp.folder",
                                                      "save.bin.tmp.short", "save.bin.tmp.toolong7"}));
  Paths::RemoveLeftoverTemporaries(root + "/missing/save.bin");  // no folder: nothing to do
}

TEST_F(PathsTest, ReadFileOfMissingFileOrFolderIsEmpty) {
  EXPECT_EQ(Paths::ReadFile(root + "/none"), std::nullopt);
  EXPECT_EQ(Paths::ReadFile(root), std::nullopt);
  std::ofstream(root + "/empty");
  // An empty file is read successfully and has no bytes, which differs from nullopt for a file
  // that can't be read.
  EXPECT_EQ(Paths::ReadFile(root + "/empty"), "");
}

}  // namespace
}  // namespace engine::test
