#pragma once
// Frames drawn offscreen at 1280 x 720 as a window would show them, waiting
// for the GPU each time, for the benchmarks that count frames per second.
#include <benchmark/benchmark.h>

#include <ctime>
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

  /// Runs and draws a frame of `step` per iteration and counts frames per
  /// second, and the processor time a frame takes over all the process's
  /// threads (the software renderer's own included): on a shared, busy
  /// machine that moves far less than the frame rate.
  void Measure(benchmark::State& state, World& world, float step) {
    long frames = 0;
    const double cpuBefore = ProcessSeconds();
    for (auto _ : state) {
      world.Frame(step);
      Draw(world);
      ++frames;
    }
    const double cpuSeconds = ProcessSeconds() - cpuBefore;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (frames > 0) state.counters["cpu ms"] = 1000 * cpuSeconds / static_cast<double>(frames);
  }

 private:
  static double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
  }

  std::unique_ptr<GlOffscreen> context_;  // outlives the renderer's GL objects
  std::unique_ptr<FrameRenderer> renderer_;
};

}  // namespace engine::bench
