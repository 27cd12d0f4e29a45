#pragma once
// What the game runs in: a window on the desktop (SDL, OpenGL, OpenAL; it comes
// with the front end) or nothing at all (headless: fixed frame length, no
// waiting on real time). The loop asks it for events and frame lengths.
#include <functional>
#include <memory>

#include "apps/sandtown/InputRouter.h"

namespace engine {
class GlContext;
}  // namespace engine

namespace sandtown {

struct Options;

class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Handles the window's events; false once the player closed it.
  virtual bool PumpEvents() = 0;
  /// The real time the next frame stands for.
  virtual float NextFrameTime() = 0;
  /// Shows the frame just run.
  virtual void Present() = 0;
  /// A window the player drives: the run lasts until it is closed.
  virtual bool interactive() const = 0;
  virtual bool headless() const = 0;
  /// What the renderer draws every frame into (the window's GL context); null headless.
  virtual engine::GlContext* glContext() { return nullptr; }

  /// Where input events go: the window's own, or a replay's.
  InputRouter& router() { return router_; }
  /// A replay plays the recorded input: the window's keys and pointer are
  /// left out (closing and focusing the window still work).
  void MuteInput(bool muted) { inputMuted_ = muted; }
  /// The key that saves the game so far as a recording (F9 in the window).
  std::function<void()> onSaveRecording;

 protected:
  InputRouter router_;
  bool inputMuted_ = false;
};

class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(float frameTime) : frameTime_(frameTime) {}
  bool PumpEvents() override { return true; }
  float NextFrameTime() override { return frameTime_; }
  void Present() override {}
  bool interactive() const override { return false; }
  bool headless() const override { return true; }

 private:
  float frameTime_;
};

/// The window when one is asked for and can be opened, else headless (with a
/// log line saying why).
std::unique_ptr<Frontend> CreateFrontend(const Options& options);

}  // namespace sandtown
