#pragma once
// An OpenGL 3.3 core context without any window, through EGL (Mesa's
// surfaceless platform, else an EGL device, else the default display), drawing
// into a framebuffer object of its own. Used for headless screenshots and by
// the render tests.
#include <memory>

#include "engine/render/GlContext.h"

namespace engine {

class GlOffscreen final : public GlContext {
 public:
  /// A current context drawing into a width x height framebuffer, or null
  /// (with one log line) when this machine can make no EGL display or context.
  static std::unique_ptr<GlOffscreen> Create(int width, int height);
  ~GlOffscreen() override;
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;

  bool MakeCurrent() override;
  unsigned Framebuffer() const override { return framebuffer_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present() override;

  /// Gives the framebuffer a new size (its contents are lost).
  void Resize(int width, int height);

 private:
  GlOffscreen() = default;
  bool CreateFramebuffer();
  void DestroyFramebuffer();

  void* context_ = nullptr;  // EGLContext
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
