#pragma once
// Where the 3D scene is drawn when it is not drawn straight into the window:
// a framebuffer of its own, smaller than the window (the render scale)
// and/or multisampled (anti-aliasing), copied onto the window's framebuffer
// before the UI is drawn there at full size.
namespace engine {

class GlSceneTarget {
 public:
  GlSceneTarget() = default;
  ~GlSceneTarget();
  GlSceneTarget(const GlSceneTarget&) = delete;
  GlSceneTarget& operator=(const GlSceneTarget&) = delete;

  /// Makes it width x height with `samples` per pixel (0: one); true when ready.
  bool Prepare(int width, int height, int samples);
  unsigned Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Copies the picture, resolved and scaled, onto `target` of its size.
  void CopyTo(unsigned target, int targetWidth, int targetHeight);

 private:
  void Destroy();
  static bool Complete(const char* what);

  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  unsigned resolveFramebuffer_ = 0, resolveColour_ = 0;  // for a multisampled picture that is scaled
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace engine
