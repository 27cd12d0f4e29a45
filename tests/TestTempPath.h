#pragma once
// A scratch path of the running test's own: ctest runs tests side by side, and
// several checkouts may test at once, so a fixed name in the shared temporary
// folder lets one test read or delete another's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path TestTempPath(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = name + "-" + std::to_string(::getpid());
  if (test) unique += std::string("-") + test->test_suite_name() + "." + test->name();
  return std::filesystem::path(::testing::TempDir()) / unique;
}
