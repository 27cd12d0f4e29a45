#pragma once
// Frames drawn offscreen at 1280 x 720 as a window would show them, waiting
// for the GPU each time, for the benchmarks that count frames per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlOffscreen.h"
#include "engine/ui/Screen.h"

namespace engine::bench {

class OffscreenFrames {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  /// Sets the screen's size; without offscreen OpenGL nothing is ready.
  OffscreenFrames() {
    Screen::SetSize(kWidth, kHeight);
    context_ = GlOffscreen::Create(kWidth, kHeight);
    if (context_) renderer_ = std::make_unique<FrameRenderer>();
  }

  bool ready() const { return renderer_ != nullptr; }
  void Draw(World& world) {
    renderer_->Draw(world, context_->Framebuffer(), kWidth, kHeight);
    context_->Present();
  }
  const FrameRenderer& renderer() const { return *renderer_; }

  /// Runs and draws a frame of `step` per iteration and counts frames per second.
  void Measure(benchmark::State& state, World& world, float step) {
    long frames = 0;
    for (auto _ : state) {
      world.Frame(step);
      Draw(world);
      ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  }

 private:
  std::unique_ptr<GlOffscreen> context_;  // outlives the renderer's GL objects
  std::unique_ptr<FrameRenderer> renderer_;
};

}  // namespace engine::bench
