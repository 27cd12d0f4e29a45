#pragma once
// Render tests draw into a small offscreen framebuffer; where the machine can
// make no EGL context they are skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/GlOffscreen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"

namespace engine::test {

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    Log::SetStderr(false);
    context_ = GlOffscreen::Create(kSize, kSize);
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL on this machine";
  }

  RgbaImage Capture() { return Screenshot::Capture(*context_); }

  std::unique_ptr<GlOffscreen> context_;
};

/// A scene renderer on the offscreen context, gone before the context is.
class SceneRendererTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    renderer_ = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(renderer_->Valid());
  }
  void TearDown() override {
    renderer_.reset();  // while the context is still current
    GlTest::TearDown();
  }

  std::unique_ptr<SceneRenderer> renderer_;
};

/// Pixel bytes equal within `tolerance` per channel (alpha ignored).
inline bool Near(const std::uint8_t* pixel, int r, int g, int b, int tolerance = 3) {
  return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
         std::abs(pixel[2] - b) <= tolerance;
}

// A strongly red pixel, as the tests' red boxes draw.
inline bool IsRed(const std::uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }

}  // namespace engine::test
