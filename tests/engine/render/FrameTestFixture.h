#pragma once
// A tiny world drawn through the frame renderer into a small offscreen
// picture: a camera 5 m behind the origin looking along +z, an even blue
// sky, a white sun shining along the view and no ambient light, so a face
// towards the camera shows its own colour. Skipped without EGL.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugView.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlOffscreen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine::test {

class FrameTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;
  static constexpr int kSkyR = 51, kSkyG = 102, kSkyB = 204;

  /// The pixel at column x of row y counted from the bottom.
  static const std::uint8_t* At(const RgbaImage& image, int x, int y) { return image.At(x, kHeight - 1 - y); }
  static const std::uint8_t* Middle(const RgbaImage& image) { return At(image, kWidth / 2, kHeight / 2); }
  static bool IsSky(const std::uint8_t* p) { return Near(p, kSkyR, kSkyG, kSkyB, 4); }

 protected:
  void SetUp() override {
    Log::SetStderr(false);
    RenderSettings::Reset();
    DebugView::SetEnabled(false);
    Screen::SetSize(kWidth, kHeight);
    context_ = GlOffscreen::Create(kWidth, kHeight);
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL on this machine";
    renderer_ = std::make_unique<FrameRenderer>();
    ASSERT_TRUE(renderer_->Valid());

    RenderSettings::skyZenith = RenderSettings::skyHorizon = RenderSettings::skyGround = {0.2f, 0.4f, 0.8f, 1};
    RenderSettings::ambientLight = {0, 0, 0, 1};
    SceneObject* eye = world_.CreateObject("Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -5});
    camera_ = eye->AddComponent<Camera>();
    sun_ = world_.CreateObject("Sun")->AddComponent<Light>();
    sun_->color = {1, 1, 1, 1};
  }
  void TearDown() override {
    renderer_.reset();  // while the context is current
    RenderSettings::Reset();
    DebugView::SetEnabled(false);
  }

  RgbaImage Draw() {
    renderer_->Draw(world_, context_->Framebuffer(), kWidth, kHeight);
    return Screenshot::Capture(*context_);
  }
  /// A one-metre box drawn in `color` through a material's "_Color".
  MeshRenderer* Box(const char* name, Vec3 position, Color color) {
    SceneObject* o = world_.CreateObject(name);
    o->transform().SetPosition(position);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->material().SetColor("_Color", color);
    return renderer;
  }

  World world_;
  std::unique_ptr<GlOffscreen> context_;
  std::unique_ptr<FrameRenderer> renderer_;
  Camera* camera_ = nullptr;
  Light* sun_ = nullptr;
};

}  // namespace engine::test
