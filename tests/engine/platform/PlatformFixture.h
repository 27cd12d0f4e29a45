#pragma once
// A fresh data and config folder for each test, removed afterwards, so no test
// touches the real user folders or sees another test's files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "engine/platform/DesktopOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/UrlOpener.h"

namespace engine::test {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    Paths::SetDataDir(root + "/data");
    Paths::SetConfigDir(root + "/config");
    Prefs::Load(Paths::ConfigDir() + "/prefs.json");
    RemoteSettings::SetServerFile("");
    RemoteSettings::Reload();
    AdService::Reset();
    DesktopOpener::SetHeadless(true);
    DesktopOpener::SetHook(nullptr);
    UrlOpener::ClearLastOpened();
  }

  void TearDown() override {
    Prefs::Reset();
    Paths::SetDataDir("");
    Paths::SetConfigDir("");
    DesktopOpener::SetHook(nullptr);
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  // Names of the entries of a folder, sorted.
  static std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root;
};

}  // namespace engine::test
