/*
 * Creates OpenGL contexts that have no surface and gives each a framebuffer made of renderbuffers.
 * Creation goes through one display shared by the process, then makes the context current, and
 * only then builds the framebuffer, since GL objects can be made only in a current context.
 * Teardown runs the other way: framebuffer, release, context. The display stays open for the next
 * one.
 */
#include "engine/render/GlOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

// One EGL display for the process, opened on first use and kept to the end:
// terminating it would pull it from under other live contexts, and unload
// the driver while its allocations are still held.
struct SharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;  // null: configless contexts
  // Set on the first attempt whatever its result, so a failed search is neither repeated nor
  // logged again.
  bool tried = false;
};

SharedDisplay& Shared() {
  static SharedDisplay shared;
  return shared;
}

// Matches whole names in a space-separated list. Looking for "ab" in "abc ab", the hit at 0 is
// followed by c and rejected, and the one at 4 is accepted. A null list contains nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

// A display comes back only once it is initialised; both kinds of failure give EGL_NO_DISPLAY, so
// callers can simply try the next choice.
EGLDisplay TryDisplay(EGLenum platform, void* native) {
  EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
  EGLint major = 0, minor = 0;
  if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) return display;
  return EGL_NO_DISPLAY;
}

EGLDisplay DeviceDisplay(const char* clientExtensions) {
  if (!HasExtension(clientExtensions, "EGL_EXT_device_enumeration") ||
      !HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
    return EGL_NO_DISPLAY;
  }
  // Extension functions have to be looked up at run time, and the result may be null.
  auto query = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  EGLDeviceEXT devices[8];
  EGLint count = 0;
  if (!query || !query(8, devices, &count)) return EGL_NO_DISPLAY;
  // Devices can be listed and still fail to initialise, so the first one that does is taken, out
  // of at most eight.
  for (EGLint i = 0; i < count; ++i) {
    EGLDisplay display = TryDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i]);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return EGL_NO_DISPLAY;
}

EGLDisplay OpenDisplay() {
  // Asking without a display returns the client extensions, which tell which platforms can be
  // tried before one is opened. The result is null where EGL does not support the query.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = TryDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY) return display;
  }
  EGLDisplay display = DeviceDisplay(client);
  if (display != EGL_NO_DISPLAY) return display;
  display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) ? display
                                                                            : EGL_NO_DISPLAY;
}

// The display, opened on first use; false (logged once) when there is none.
bool AcquireDisplay() {
  SharedDisplay& shared = Shared();
  if (shared.tried) return shared.display != EGL_NO_DISPLAY;
  shared.tried = true;
  shared.display = OpenDisplay();
  const char* extensions =
      shared.display != EGL_NO_DISPLAY ? eglQueryString(shared.display, EGL_EXTENSIONS) : nullptr;
  // When no display opened, the extension list is null and the first test fails, so that case ends
  // here too.
  if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_API)) {
    Log::Warning("Offscreen rendering unavailable: no EGL display with surfaceless OpenGL");
    // Terminating is possible here because no context has been created on this display yet.
    if (shared.display != EGL_NO_DISPLAY) eglTerminate(shared.display);
    shared.display = EGL_NO_DISPLAY;
    return false;
  }
  // A driver that cannot make contexts without a config needs one chosen now; every later context
  // then uses it.
  if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(shared.display, wanted, &shared.config, 1, &count) || count < 1) {
      shared.config = nullptr;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<GlOffscreen> GlOffscreen::Create(int width, int height) {
  if (!AcquireDisplay()) return nullptr;
  eglBindAPI(EGL_OPENGL_API);  // per thread
  const SharedDisplay& shared = Shared();
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(shared.display, shared.config ? shared.config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    Log::Warning("Offscreen rendering unavailable: no OpenGL 3.3 core context (EGL error 0x",
                 std::hex, eglGetError(), ")");
    return nullptr;
  }
  // From here on the destructor cleans up, so the early return below leaks neither context nor
  // buffers. The constructor is private, which rules out make_unique.
  std::unique_ptr<GlOffscreen> offscreen(new GlOffscreen());
  offscreen->context_ = context;
  // Sizes below 1 are raised to 1, here and in Resize, so the storage is never empty.
  offscreen->width_ = std::max(1, width);
  offscreen->height_ = std::max(1, height);
  if (!offscreen->MakeCurrent() || !offscreen->CreateFramebuffer()) return nullptr;
  static bool logged = false;
  if (!logged) LogDriver("offscreen");
  logged = true;
  return offscreen;
}

GlOffscreen::~GlOffscreen() {
  if (!context_) return;
  // The framebuffer's names belong to this context, so they can be deleted only while it is
  // current.
  if (MakeCurrent()) DestroyFramebuffer();
  // A context that is still current would only be marked for deletion, so it is released first.
  // The calling thread is left with no current context and must make another one current before
  // drawing again.
  eglMakeCurrent(Shared().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(Shared().display, static_cast<EGLContext>(context_));
}

bool GlOffscreen::MakeCurrent() {
  return eglMakeCurrent(Shared().display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// There are no buffers to swap; returning means all drawing commands issued so far have completed.
void GlOffscreen::Present() { glFinish(); }

// Must be called with this context current, because it deletes and creates GL objects without
// switching. An unchanged size returns early and keeps the contents.
void GlOffscreen::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  DestroyFramebuffer();
  width_ = width;
  height_ = height;
  CreateFramebuffer();
}

bool GlOffscreen::CreateFramebuffer() {
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and stencil share one packed buffer, which is why it is attached at the combined point
  // below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Offscreen framebuffer of ", width_, " x ", height_, " is incomplete");
    return false;
  }
  return GlCheck("offscreen framebuffer");
}

// Also fits a framebuffer that was only partly built: GL ignores the name 0 when deleting, and the
// names are zeroed afterwards so a second call does nothing.
void GlOffscreen::DestroyFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
}

}  // namespace engine
