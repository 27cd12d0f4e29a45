#pragma once
// Something OpenGL can draw a frame into: the desktop window or an offscreen
// framebuffer. Drawing code takes the framebuffer and size from here, so the
// same renderer serves the window and headless screenshots.

namespace engine {

class GlContext {
 public:
  virtual ~GlContext() = default;

  /// Makes this context current on the calling thread.
  virtual bool MakeCurrent() = 0;
  /// The framebuffer a frame is drawn into (0: the window's own).
  virtual unsigned Framebuffer() const = 0;
  /// Size of that framebuffer in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Shows the finished frame (swaps the window's buffers; offscreen, waits for GL).
  virtual void Present() = 0;

  /// Logs the version and renderer of the current GL context.
  static void LogDriver(const char* kind);
};

}  // namespace engine
