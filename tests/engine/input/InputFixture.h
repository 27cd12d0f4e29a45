#pragma once
// Starts each input test from empty input, with the log kept quiet.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::test {

class InputTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Log::SetStderr(false);
    Input::SetBindings(nullptr);
    Input::Reset();
  }
  void TearDown() override {
    Input::SetBindings(nullptr);
    Input::Reset();
  }
  static void Frame() { Input::BeginFrame(kFrame); }
};

}  // namespace engine::test
