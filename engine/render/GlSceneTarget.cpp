/*
 * Keeps an off-screen framebuffer with colour and depth renderbuffers, plus a second,
 * single-sampled one when the first is multisampled. Prepare comes before drawing and rebuilds the
 * buffers when the requested size or sample count differs from the stored one; CopyTo then blits
 * the finished picture onto a target. A failed build ends in Destroy, so framebuffer_ is 0 when
 * there is nothing to draw into. The calls need a current GL context.
 */
#include "engine/render/GlSceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {

GlSceneTarget::~GlSceneTarget() { Destroy(); }

// GL ignores the name 0 when deleting, so this also works on an empty or half-built target.
// Zeroing the names keeps the next Prepare from taking its early return.
void GlSceneTarget::Destroy() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &resolveColour_);
  framebuffer_ = colour_ = depth_ = resolveFramebuffer_ = resolveColour_ = 0;
  width_ = height_ = samples_ = 0;
}

// Checks whichever framebuffer is bound to GL_FRAMEBUFFER, so the caller binds its own first.
bool GlSceneTarget::Complete(const char* what) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  Log::Warning("the scene's ", what, " framebuffer is incomplete: the scene is drawn straight into the window");
  return false;
}

bool GlSceneTarget::Prepare(int width, int height, int samples) {
  // Counts below 2 become 0, so a request for 1 matches a target stored with 0.
  if (samples < 2) samples = 0;
  if (framebuffer_ && width == width_ && height == height_ && samples == samples_) return true;
  Destroy();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (samples > most) samples = most >= 2 ? most : 0;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = Complete("");
  if (ok && samples > 0) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glGenRenderbuffers(1, &resolveColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
    ok = Complete("resolving");
  }
  if (!ok) {
    Destroy();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void GlSceneTarget::CopyTo(unsigned target, int targetWidth, int targetHeight) {
  unsigned source = framebuffer_;
  const bool scaled = targetWidth != width_ || targetHeight != height_;
  // A multisampled picture resolves at its own size before it is scaled.
  if (samples_ > 0 && scaled) {
    // GL refuses a multisampled blit between different sizes, hence two steps: 960 x 540 resolves
    // at 960 x 540, then stretches to 1920 x 1080.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFramebuffer_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  // Leaves the target bound for reading and drawing, so later draws land there.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
